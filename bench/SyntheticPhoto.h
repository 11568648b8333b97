// A photo-like test image: smooth gradients, sensor noise and hard-edged shapes.
#pragma once

#include "Image.h"

Image syntheticPhoto(int width, int height);
