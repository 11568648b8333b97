#include "Memory.h"

#include <cstdlib>

MemoryHooks memoryHooks = {std::malloc, std::free};

void* allocateMemory(size_t bytes) {
    // a zero-sized request still needs a distinct, freeable block
    return memoryHooks.allocate(bytes == 0 ? 1 : bytes);
}

void releaseMemory(void* memory) {
    if (memory)
        memoryHooks.release(memory);
}
