/*
 * Finds how large a square image the plug-in can smooth when the address space is capped. Each
 * trial forks a child, which sets RLIMIT_AS, allocates and fills a source image, copies it to an
 * output and runs smoothWithPlugIn. The parent reads success only from the child's exit status, so
 * the capped memory never touches the parent. largestSquareWithin bisects the side between
 * smallestSide and 32768 over these trials.
 */
#include "AddressLimit.h"

#include <cstdint>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlugInRun.h"

namespace {

constexpr int smallestSide = 1000;

// A cheap fill that still gives the direction search no ties to settle
// everywhere: a uniform image would take its slow exact path on every pixel.
void fillQuickly(Image& image) {
    uint32_t state = 2463534242u;
    for (uint8_t& value : image.pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Each pixel takes the next state of a shift-and-xor generator, kept within 96..159 (96
        // plus the state's low six bits).
        value = static_cast<uint8_t>(96 + (state & 63));
    }
}

bool smoothInChild(int width, int height, int threads) {
    try {
        Image image;
        std::string error;
        if (!allocateImage(image, width, height, 3, error))
            return false;
        fillQuickly(image);
        Image output = image;
        const SmoothSettings settings = {0, 0, threads};
        return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == 0;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool smoothsWithin(double limitBytes, int width, int height, int threads) {
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit = {static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        // Exit code 2 when the cap cannot be set; the parent treats any nonzero code as failure.
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        _exit(smoothInChild(width, height, threads) ? 0 : 1);
    }
    int status = 0;
    // A failed fork (negative pid), a child killed by a signal, or any nonzero exit all count as
    // not smoothed.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int largestSquareWithin(double limitBytes, int threads, int step) {
    if (!smoothsWithin(limitBytes, smallestSide, smallestSide, threads))
        return 0;
    // the host record holds sides as 16-bit values
    int good = smallestSide;
    int bad = 32768;
    // good always fits and bad is taken not to; from 1000 and 32768 the first side tried is 16884.
    while (bad - good > step) {
        const int side = good + (bad - good) / 2;
        if (smoothsWithin(limitBytes, side, side, threads))
            good = side;
        else
            bad = side;
    }
    return good;
}
