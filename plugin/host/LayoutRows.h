// The working rows a run asks for, taken through the host's memory hooks for
// as long as the holder lives. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/Smoothing.h"
#include "plugin/host/Memory.h"

class LayoutRows {
public:
    LayoutRows(const MemoryHooks& memory, const BandNeeds& needs)
        : memory_(memory),
          // no values: the rows would not fit the address space
          rows_(needs.workingValues > 0
                    ? static_cast<int16_t*>(allocateMemory(memory, needs.workingValues * sizeof(int16_t)))
                    : nullptr) {}
    ~LayoutRows() { releaseMemory(memory_, rows_); }
    LayoutRows(const LayoutRows&) = delete;
    LayoutRows& operator=(const LayoutRows&) = delete;

    // Null when the rows could not be had.
    int16_t* data() const { return rows_; }

private:
    const MemoryHooks& memory_;
    int16_t* rows_;
};
