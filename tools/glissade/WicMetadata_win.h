// What the Windows build carries from a file to its smoothed copy besides the
// pixels: the EXIF orientation (JPEG and TIFF, where WIC's metadata readers
// and writers reach it) and the ICC profile (where the codec takes colour
// contexts). Other EXIF fields are not carried.
#pragma once

#include <windows.h>
#include <wincodec.h>

#include "Image.h"

// Fills `description`'s orientation and iccProfile from the frame, as far as
// the decoder tells them.
void readMetadata(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, Image& description);

// Gives the frame, initialized and not yet given pixels, the description's
// orientation and profile, as far as the encoder takes them.
void writeMetadata(IWICImagingFactory* factory, IWICBitmapFrameEncode* frame, const GUID& container,
                   const Image& description);
