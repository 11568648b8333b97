// What every form's search for a column's best direction shares: the exact
// choice that the float forms fall back on, and how near a float sum must be
// to the least for that. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/layout/SmoothingPlan.h"

// In the forms that sum direction errors in floats, a direction may hold the
// least exact error only if its float sum is within this factor of the least
// float sum. A sum of n terms of integers below 2^31 with exact weights is off
// by at most n + 1 roundings of 2^-24 each (2^-23 under a rounding mode a host
// may have set), and a direction has at most 63 terms: under 2^-17 either
// way, inside 2^-16.
constexpr float nearTie = 1.0f + 1.0f / 65536;

// The direction of least error at chunk column i, summed exactly in 64-bit
// integers; the lower one on a tie.
int32_t exactBestDirection(const SmoothingPlan& plan, const int32_t* errors, int32_t i);

struct RowSamples;

// The same for window column x, its pair errors taken from the window's rows.
int32_t exactBestDirectionAt(const SmoothingPlan& plan, const RowSamples& samples, int32_t x);
