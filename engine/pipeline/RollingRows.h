// Where a buffer keeps a row: a rolling buffer of `rows` rows holds row y in
// slot y % rows; 0 rows means it holds every row in its own place.
// Portable: no Windows header.
#pragma once

#include <cstdint>

inline int32_t rollingSlot(int32_t row, int32_t rows) {
    return rows > 0 ? row % rows : row;
}
