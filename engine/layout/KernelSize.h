// How many entries the directional kernel holds at most, and its directions.
// Portable: no Windows header.
#pragma once

constexpr int kernelCapacity = 1000;
constexpr int kernelDirections = 16;
