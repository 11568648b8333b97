// The large allocations of a continue call (the job and the working buffers)
// go through here, so that a test can make any one of them fail.
#pragma once

#include <cstddef>

struct MemoryHooks {
    void* (*allocate)(size_t bytes);
    void (*release)(void* memory);
};

// The C library's allocator.
MemoryHooks plainMemory();

// Null when the memory cannot be had; never throws.
void* allocateMemory(const MemoryHooks& memory, size_t bytes);
void releaseMemory(const MemoryHooks& memory, void* block);
