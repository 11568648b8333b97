// The part of the GIMP plug-in that moves pixels, shared by its GIMP 3 and
// GIMP 2.10 builds: a drawable's area smoothed from one GEGL buffer into
// another a band of rows at a time, so that memory follows the width of the
// area, never its height.
#pragma once

#include <gegl.h>

#include <functional>

// The range of the radius the procedure takes, and the factory "Default"
// preset's radius, which the dialog's Reset restores.
constexpr int minimumRadius = 0;
constexpr int maximumRadius = 100;
constexpr int defaultRadius = 40;

enum class BandSmoothingEnd { finished, cancelled, outOfMemory, unsupportedFormat };

// The format in which the engine reads and writes a drawable of `format`:
// its own model (non-linear, perceptual or linear, with its alpha and its
// colour space) in 8-bit samples for an 8-bit drawable, 16-bit for every
// deeper one. Null for a drawable the engine cannot smooth (gray, indexed).
const Babl* smoothingFormatOf(const Babl* drawableFormat);

// Caps the tiles GEGL keeps in this process: the drawables' tiles live in
// GIMP, and a cache as large as GIMP's own would hold every band read or
// written, so that memory would follow the image's height after all.
void limitTileCache();

// How far a result pixel of `radius` looks into the source around it.
int sourceReachOf(int radius);

// Smooths `area` of `source` (a drawable of `drawableFormat`) into the same
// area of `target`, reading the area grown by the engine's reach, clipped to
// the source. `progress` gets the fraction done and answers false to stop.
BandSmoothingEnd smoothBuffer(GeglBuffer* source, GeglBuffer* target, const GeglRectangle& area,
                              const Babl* drawableFormat, int radius, const std::function<bool(double)>& progress);
