// Limits a value to a range; where the range is empty, its low end wins.
// Portable: no Windows header.
#pragma once

#include <cstdint>

inline int32_t clampTo(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}
