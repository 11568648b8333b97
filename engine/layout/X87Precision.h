// Holds the x87 unit at full precision and nearest rounding for a scope, and
// gives the caller back the state it had. A host may leave its thread at 24
// or 53 bits (some do after creating a Direct3D device); the kernel weights
// come from exp and sqrt, which the 32-bit build computes on that unit.
// Portable: no Windows header.
#pragma once

#include <cstdint>

class FullX87Precision {
public:
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
    FullX87Precision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved) : : "memory");
        // precision control 11 (64 bits), rounding control 00 (to nearest)
        const uint16_t full = static_cast<uint16_t>((saved & ~roundingBits) | precisionBits);
        __asm__ volatile("fldcw %0" : : "m"(full) : "memory");
    }
    ~FullX87Precision() {
        __asm__ volatile("fldcw %0" : : "m"(saved) : "memory");
    }

private:
    static constexpr uint16_t precisionBits = 0x0300;
    static constexpr uint16_t roundingBits = 0x0C00;
    uint16_t saved = 0;
#else
    FullX87Precision() = default;
#endif

public:
    FullX87Precision(const FullX87Precision&) = delete;
    FullX87Precision& operator=(const FullX87Precision&) = delete;
};
