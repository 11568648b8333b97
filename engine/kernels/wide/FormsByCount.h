// The forms of a kernel made for each count the kernel table can have, and
// the run-time choice among them: the direction search for each ring count
// (RingSearch.h) and the line gather for each line count (WideFinish.h) are
// chosen alike. The choice compiles as a switch on the count, each case a
// direct call. Included inside a form's region, where it becomes the form's
// own (FormRegion.h).
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/layout/RingRules.h"

namespace {
namespace formsByCount {

// A table of N rings gives each direction N - 1 lines, one a ring past the centre.
constexpr int fewestLines = fewestRings - 1;
constexpr int mostLines = mostRings - 1;

template <class Made, int First, size_t... I, class... Arguments>
inline bool runFor(int count, std::index_sequence<I...>, const Arguments&... arguments) {
    return ((count == First + int(I) ? (Made::template run<First + int(I)>(arguments...), true) : false) || ...);
}

// Runs Made::run<count>(arguments...), the form made for the count, when the
// count is one of First to Last; false, running nothing, when it is not.
template <class Made, int First, int Last, class... Arguments>
inline bool runFor(int count, const Arguments&... arguments) {
    return runFor<Made, First>(count, std::make_index_sequence<Last - First + 1>(), arguments...);
}

}  // namespace formsByCount
}  // namespace
