// What the wide forms' one source needs of a form's lane traits, besides
// the vector types of its width (it derives from wideLanes::Vectors) and
// plain lane by lane arithmetic on them:
//   squareSums16(v)           each pair of 16-bit lanes squared and summed
//                             into its 32-bit lane
//   addSquareSums16(s, v)     s + squareSums16(v), in one instruction where
//                             the form has one
//   multiplyAdd(a, b, c)      a * b + c, rounded once
//   laneBits(m)               a mask of all-ones and all-zero lanes as bits,
//                             lane 0 lowest
//   select(m, a, b)           a where the mask m is set, else b, as the form
//                             blends best (a constant straight from memory)
//   lookup16(table, index)    lane i: table[index lane i], for 16 entries
//   channels(sums, wide, narrow)
//                             a vector of columns' line sums, a vector a channel
//   storePixels(out, target)  a vector of finished pixels, pixel after pixel
//   blueAlone                 whether the form compares blue in the plane of
//                             blue alone, two vectors of columns a load; then
//   blueSquares(p, m, c, out) for the blue-alone values p and m of two vectors
//                             of columns and their centres c: each column's
//                             (p - c)^2 + (m - c)^2, the first vector's
//                             columns in out[0]
//   gathersLines              whether the form gathers the line sums itself
//                             where every direction weighs its lines alike;
//                             then LineGather<Lines>(plan).sums(lines, x,
//                             best, wide, narrow) gives a vector of columns'
//                             sums, a vector a channel
// The source checks a form's traits where it is made for them: a part missing
// or of another shape stops the build with the part's name. Included, like
// the source, inside a form's region, where it becomes the form's own.
// Portable: no Windows header.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/pipeline/RowSamples.h"
#include "engine/layout/SmoothingPlan.h"

namespace {
namespace laneTraits {

template <class Got, class Want>
using exactly = std::enable_if_t<std::is_same_v<Got, Want>>;

template <class T>
T given() {
    return std::declval<T>();
}

template <class L, class = void>
struct hasVectors : std::false_type {};
template <class L>
struct hasVectors<
    L, std::void_t<typename L::Int16, typename L::Int, typename L::Float, exactly<decltype(L::columns), const int32_t>>>
    : std::true_type {};

template <class L, class = void>
struct hasSquareSums16 : std::false_type {};
template <class L>
struct hasSquareSums16<L, exactly<decltype(L::squareSums16(given<typename L::Int16>())), typename L::Int>>
    : std::true_type {};

template <class L, class = void>
struct hasAddSquareSums16 : std::false_type {};
template <class L>
struct hasAddSquareSums16<
    L, exactly<decltype(L::addSquareSums16(given<typename L::Int>(), given<typename L::Int16>())), typename L::Int>>
    : std::true_type {};

template <class L, class = void>
struct hasMultiplyAdd : std::false_type {};
template <class L>
struct hasMultiplyAdd<L, exactly<decltype(L::multiplyAdd(given<typename L::Float>(), given<typename L::Float>(),
                                                         given<typename L::Float>())),
                                 typename L::Float>> : std::true_type {};

template <class L, class = void>
struct hasLaneBits : std::false_type {};
template <class L>
struct hasLaneBits<L, exactly<decltype(L::laneBits(given<typename L::Int>())), unsigned>> : std::true_type {};

template <class L, class = void>
struct hasSelect : std::false_type {};
template <class L>
struct hasSelect<
    L, exactly<decltype(L::select(given<typename L::Int>(), given<typename L::Int>(), given<typename L::Int>())),
               typename L::Int>> : std::true_type {};

template <class L, class = void>
struct hasLookup16 : std::false_type {};
template <class L>
struct hasLookup16<L,
                   exactly<decltype(L::lookup16(given<const int32_t*>(), given<typename L::Int>())), typename L::Int>>
    : std::true_type {};

template <class L, class = void>
struct hasChannels : std::false_type {};
template <class L>
struct hasChannels<L, exactly<decltype(L::channels(given<const int32_t (*)[8]>(), given<typename L::Int*>(),
                                                   given<typename L::Int*>())),
                              void>> : std::true_type {};

template <class L, class = void>
struct hasStorePixels : std::false_type {};
template <class L>
struct hasStorePixels<L, exactly<decltype(L::storePixels(given<const typename L::Int*>(), given<int16_t*>())), void>>
    : std::true_type {};

template <class L, class = void>
struct hasFlags : std::false_type {};
template <class L>
struct hasFlags<
    L, std::void_t<exactly<decltype(L::blueAlone), const bool>, exactly<decltype(L::gathersLines), const bool>>>
    : std::true_type {};

template <class L, class = void>
struct hasBlueSquares : std::false_type {};
template <class L>
struct hasBlueSquares<L, exactly<decltype(L::blueSquares(given<typename L::Int16>(), given<typename L::Int16>(),
                                                         given<typename L::Int16>(), given<typename L::Int*>())),
                                 void>> : std::true_type {};

template <class L, class = void>
struct hasLineGather : std::false_type {};
template <class L>
struct hasLineGather<L, exactly<decltype(std::declval<const typename L::template LineGather<2>&>().sums(
                                    given<const LineAddresses*>(), int32_t{}, given<const int32_t*>(),
                                    given<typename L::Int*>(), given<typename L::Int*>())),
                                void>> : std::true_type {};

// True, or the build stops at the first part that L lacks.
template <class L>
constexpr bool complete() {
    static_assert(hasVectors<L>::value, "lane traits derive from wideLanes::Vectors");
    static_assert(hasSquareSums16<L>::value, "lane traits need Int squareSums16(Int16)");
    static_assert(hasAddSquareSums16<L>::value, "lane traits need Int addSquareSums16(Int, Int16)");
    static_assert(hasMultiplyAdd<L>::value, "lane traits need Float multiplyAdd(Float, Float, Float)");
    static_assert(hasLaneBits<L>::value, "lane traits need unsigned laneBits(Int)");
    static_assert(hasSelect<L>::value, "lane traits need Int select(Int, Int, Int)");
    static_assert(hasLookup16<L>::value, "lane traits need Int lookup16(const int32_t*, Int)");
    static_assert(hasChannels<L>::value, "lane traits need void channels(const int32_t (*)[8], Int[3], Int[3])");
    static_assert(hasStorePixels<L>::value, "lane traits need void storePixels(const Int[3], int16_t*)");
    static_assert(hasFlags<L>::value, "lane traits need the constants bool blueAlone and gathersLines");
    if constexpr (hasFlags<L>::value) {
        static_assert(!L::blueAlone || hasBlueSquares<L>::value,
                      "lane traits with blueAlone need void blueSquares(Int16, Int16, Int16, Int[2])");
        static_assert(
            !L::gathersLines || hasLineGather<L>::value,
            "lane traits with gathersLines need LineGather<Lines>(plan).sums(lines, x, best, Int[3], Int[3])");
    }
    return true;
}

}  // namespace laneTraits
}  // namespace
