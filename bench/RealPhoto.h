// A real photograph with camera-like noise (samples/noisy-coffee.png) made to
// any size: mirrored tile by tile, so that no seam adds an edge the photo
// lacks. The peer's speed depends on the picture: a synthetic image alone
// would flatter or wrong either side.
#pragma once

#include <string>

#include "Image.h"

// The photo as `width` x `height` RGB pixels; false, with the reason in
// `error`, when the sample cannot be read.
bool realPhoto(int width, int height, Image& image, std::string& error);
