// The rolling rows a band layout asks for, taken through the host's memory
// hooks for as long as the holder lives. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/pipeline/BandPipeline.h"
#include "plugin/host/Memory.h"

class LayoutRows {
public:
    LayoutRows(const MemoryHooks& memory, const BandLayout& layout)
        : memory_(memory),
          // no values: the layout's rows would not fit the address space
          rows_(layout.values > 0 ? static_cast<int16_t*>(allocateMemory(memory, layout.values * sizeof(int16_t)))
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
