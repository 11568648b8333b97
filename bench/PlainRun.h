// The plain engine driven as the final run drives it, pixel by pixel through
// processPixel: the yardstick the row engine is measured against.
#pragma once

#include "Image.h"

// Smooths `image` at `radius` into `output` (sized alike). With more than one
// thread, each pass's rows are split among threads started for that pass;
// the store pass, which clears the shared cache flag, runs on one.
void plainRun(const Image& image, int radius, int threads, Image& output);
