// Sets the x87 unit's precision on the calling thread for a scope, as a host
// may leave it, and restores it afterwards.
#pragma once

#include <cstdint>

// Each value is the precision-control field, bits 8 and 9 of the x87 control word, in place.
enum class X87Precision { bits24 = 0x0000, bits53 = 0x0200, bits64 = 0x0300 };

constexpr X87Precision allX87Precisions[] = {X87Precision::bits24, X87Precision::bits53, X87Precision::bits64};

inline const char* precisionName(X87Precision precision) {
    return precision == X87Precision::bits24 ? "24-bit" : precision == X87Precision::bits53 ? "53-bit" : "64-bit";
}

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
constexpr bool haveX87 = true;

class HostX87Precision {
public:
    explicit HostX87Precision(X87Precision precision) {
        __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        // Only the precision bits are replaced; the rest of the saved word, such as rounding and
        // exception masks, stays as the host had it.
        const uint16_t changed = static_cast<uint16_t>((saved_ & ~0x0300) | static_cast<uint16_t>(precision));
        __asm__ volatile("fldcw %0" : : "m"(changed) : "memory");
    }
    // Loads the whole saved word back, undoing the constructor's change on this thread.
    ~HostX87Precision() { __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory"); }
    HostX87Precision(const HostX87Precision&) = delete;
    HostX87Precision& operator=(const HostX87Precision&) = delete;

    // Returns only the precision bits, so it compares directly with an X87Precision value; without
    // x87 it is always 0.
    static uint16_t current() {
        uint16_t word = 0;
        __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
        return static_cast<uint16_t>(word & 0x0300);
    }

private:
    uint16_t saved_ = 0;
};
#else
constexpr bool haveX87 = false;

class HostX87Precision {
public:
    explicit HostX87Precision(X87Precision) {}
    static uint16_t current() { return 0; }
};
#endif
