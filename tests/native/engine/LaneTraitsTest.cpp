// The check of a wide form's lane traits: it takes traits that give every
// part, and tells a part that is missing or of another shape. Checked while
// this file compiles; the parts are only declared, as the check looks at
// their shapes alone (and a 32-bit build without SSE would warn of vector
// values passed by value).
#include <cstdint>

#include "engine/kernels/wide/WideLanes.h"
#include "engine/kernels/wide/LaneTraits.h"

namespace {

struct Complete : wideLanes::Vectors<16> {
    static constexpr bool blueAlone = true;
    static constexpr bool gathersLines = false;
    static Int squareSums16(Int16);
    static Int addSquareSums16(Int, Int16);
    static Float multiplyAdd(Float, Float, Float);
    static unsigned laneBits(Int);
    static Int select(Int, Int, Int);
    static Int lookup16(const int32_t*, Int);
    static void channels(const int32_t (*)[8], Int[3], Int[3]);
    static void storePixels(const Int[3], int16_t*);
    static void blueSquares(Int16, Int16, Int16, Int[2]);
};

struct Gathering : Complete {
    static constexpr bool gathersLines = true;
    template <int Lines>
    struct LineGather {
        explicit LineGather(const SmoothingPlan&);
        void sums(const LineAddresses*, int32_t, const int32_t*, Int[3], Int[3]) const;
    };
};

// a part hidden by one of another shape
struct LaneBitsAsInt : Complete {
    static int laneBits(Int);
};

struct AddSquareSumsOfFloats : Complete {
    static Float addSquareSums16(Float, Int16);
};

struct SelectOfFloats : Complete {
    static Float select(Float, Float, Float);
};

struct BlueAloneAsInt : Complete {
    static constexpr int blueAlone = 1;
};

// parts that a flag asks for, missing
struct GatheringWithoutGather : Complete {
    static constexpr bool gathersLines = true;
};

struct NoVectors {};

static_assert(laneTraits::complete<Complete>());
static_assert(laneTraits::complete<Gathering>());
static_assert(laneTraits::hasLineGather<Gathering>::value);
static_assert(!laneTraits::hasLaneBits<LaneBitsAsInt>::value);
static_assert(!laneTraits::hasSelect<SelectOfFloats>::value);
static_assert(!laneTraits::hasAddSquareSums16<AddSquareSumsOfFloats>::value);
static_assert(!laneTraits::hasFlags<BlueAloneAsInt>::value);
static_assert(!laneTraits::hasLineGather<GatheringWithoutGather>::value);
static_assert(!laneTraits::hasVectors<NoVectors>::value);
static_assert(!laneTraits::hasSquareSums16<NoVectors>::value);

}  // namespace
