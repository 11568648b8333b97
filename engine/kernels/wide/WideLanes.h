// What the wide forms' sources share of the compiler's vector types: the
// types of a width, whole-vector loads and stores from anywhere, and one
// value in every lane. Included, like those sources, inside a form's region,
// where it becomes the form's own (FormRegion.h).
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
namespace wideLanes {

// The vector types of a width in bytes.
template <int Bytes>
struct Vectors {
    typedef int16_t Int16 __attribute__((vector_size(Bytes)));
    typedef int32_t Int __attribute__((vector_size(Bytes)));
    typedef uint32_t Unsigned __attribute__((vector_size(Bytes)));
    typedef float Float __attribute__((vector_size(Bytes)));
    static constexpr int32_t columns = Bytes / sizeof(int32_t);
};

// A whole vector from anywhere: one unaligned load.
template <typename Vector>
Vector load(const void* at) {
    Vector v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <typename Vector>
void store(void* at, Vector v) {
    std::memcpy(at, &v, sizeof v);
}

template <typename Vector, typename Scalar, size_t... Lane>
Vector splatLanes(Scalar value, std::index_sequence<Lane...>) {
    return Vector{((void)Lane, value)...};
}

// Every lane the same value: one broadcast.
template <typename Vector, typename Scalar>
Vector splat(Scalar value) {
    return splatLanes<Vector>(value, std::make_index_sequence<sizeof(Vector) / sizeof(Scalar)>());
}

}  // namespace wideLanes
}  // namespace
