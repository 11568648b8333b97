#include "Memory.h"

#include <cstdlib>

MemoryHooks plainMemory() {
    return {std::malloc, std::free};
}

void* allocateMemory(const MemoryHooks& memory, size_t bytes) {
    // a zero-sized request still needs a distinct, freeable block
    return memory.allocate(bytes == 0 ? 1 : bytes);
}

void releaseMemory(const MemoryHooks& memory, void* block) {
    if (block)
        memory.release(block);
}
