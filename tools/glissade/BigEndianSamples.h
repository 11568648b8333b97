// 16-bit samples as PNG and the netpbm formats store them, most significant
// byte first, and in the machine's own order, which the engine works in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

constexpr bool machineIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// Copies `count` 16-bit samples from one order to the other; a plain copy on
// a big-endian machine. `from` and `to` may be the same.
inline void swapSampleOrder(const uint8_t* from, uint8_t* to, size_t count) {
    if (machineIsBigEndian) {
        std::copy_n(from, count * 2, to);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t first = from[2 * i];
        to[2 * i] = from[2 * i + 1];
        to[2 * i + 1] = first;
    }
}
