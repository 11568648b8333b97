// How a kernel table's rings become each direction's error terms, in one
// place for the plan made at run time (SmoothingPlan.cpp) and the schedules
// compiled for each ring count (RingSchedule.h): the sample steps ring by
// ring, the one form kept of a pair and its mirror image, which steps weigh
// nothing, and which directions repeat a lower one. A form's region includes
// it as its own copy; everything here is constexpr.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/layout/KernelSize.h"

struct RingStep {
    int8_t dy;
    int8_t dx;
};

// The rings a table has for the packed radius: 3 (radius 0) to 12 (radius
// 127); entries fill rings 1 to N - 1.
constexpr int fewestRings = 3;
constexpr int mostRings = 12;

// Ring i's step in direction j (row i - 1, column j): i cos(j pi / 16) and
// i sin(j pi / 16), each truncated toward zero, as the kernel table makes them
// (KernelTableTest compares the two for every ring count).
// clang-format off
constexpr RingStep ringSteps[mostRings - 1][kernelDirections] = {
    {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{2, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 0}, {-1, 0}},
    {{3, 0}, {2, 0}, {2, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 2}, {0, 2}, {0, 3}, {0, 2}, {-1, 2}, {-1, 2}, {-2, 2}, {-2, 1}, {-2, 1}, {-2, 0}},
    {{4, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {0, 3}, {0, 4}, {0, 3}, {-1, 3}, {-2, 3}, {-2, 2}, {-3, 2}, {-3, 1}, {-3, 0}},
    {{5, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 4}, {0, 4}, {0, 5}, {0, 4}, {-1, 4}, {-2, 4}, {-3, 3}, {-4, 2}, {-4, 1}, {-4, 0}},
    {{6, 0}, {5, 1}, {5, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 5}, {1, 5}, {0, 6}, {-1, 5}, {-2, 5}, {-3, 4}, {-4, 4}, {-4, 3}, {-5, 2}, {-5, 1}},
    {{7, 0}, {6, 1}, {6, 2}, {5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 6}, {0, 7}, {-1, 6}, {-2, 6}, {-3, 5}, {-4, 4}, {-5, 3}, {-6, 2}, {-6, 1}},
    {{8, 0}, {7, 1}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {1, 7}, {0, 8}, {-1, 7}, {-3, 7}, {-4, 6}, {-5, 5}, {-6, 4}, {-7, 3}, {-7, 1}},
    {{9, 0}, {8, 1}, {8, 3}, {7, 5}, {6, 6}, {5, 7}, {3, 8}, {1, 8}, {0, 9}, {-1, 8}, {-3, 8}, {-5, 7}, {-6, 6}, {-7, 5}, {-8, 3}, {-8, 1}},
    {{10, 0}, {9, 1}, {9, 3}, {8, 5}, {7, 7}, {5, 8}, {3, 9}, {1, 9}, {0, 10}, {-1, 9}, {-3, 9}, {-5, 8}, {-7, 7}, {-8, 5}, {-9, 3}, {-9, 1}},
    {{11, 0}, {10, 2}, {10, 4}, {9, 6}, {7, 7}, {6, 9}, {4, 10}, {2, 10}, {0, 11}, {-2, 10}, {-4, 10}, {-6, 9}, {-7, 7}, {-9, 6}, {-10, 4}, {-10, 2}},
};
// clang-format on

namespace ringRules {

// A sample on the centre itself differs from it by nothing: no term.
template <class Step>
constexpr bool weighsNothing(Step s) {
    return s.dy == 0 && s.dx == 0;
}

// A pair and its mirror image are the same two samples; this is the form kept.
template <class Step>
constexpr Step canonical(Step s) {
    using Value = decltype(s.dy);
    if (s.dy < 0 || (s.dy == 0 && s.dx < 0))
        return {static_cast<Value>(-s.dy), static_cast<Value>(-s.dx)};
    return s;
}

// Whether direction a has a term that sameTerm(t, term) finds equal to term t.
template <class Layout, class SameTerm>
constexpr bool hasTerm(const Layout& layout, int a, int term, SameTerm sameTerm) {
    for (int t = layout.termStart[a]; t < layout.termStart[a + 1]; ++t)
        if (sameTerm(t, term))
            return true;
    return false;
}

// Each direction's terms are distinct, so equal counts and every term of b
// found in a make the same set.
template <class Layout, class SameTerm>
constexpr bool sameTerms(const Layout& layout, int a, int b, SameTerm sameTerm) {
    if (layout.termStart[a + 1] - layout.termStart[a] != layout.termStart[b + 1] - layout.termStart[b])
        return false;
    for (int t = layout.termStart[b]; t < layout.termStart[b + 1]; ++t)
        if (!hasTerm(layout, a, t, sameTerm))
            return false;
    return true;
}

// Marks the directions whose terms are those of a lower direction not itself
// repeated: their error always equals that one's, and the lower one wins the tie.
template <class Layout, class SameTerm>
constexpr void markRepeats(Layout& layout, SameTerm sameTerm) {
    for (int d = 1; d < kernelDirections; ++d)
        for (int lower = 0; lower < d && !layout.repeats[d]; ++lower)
            layout.repeats[d] = !layout.repeats[lower] && sameTerms(layout, lower, d, sameTerm);
}

}  // namespace ringRules
