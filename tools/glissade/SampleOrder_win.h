// WIC's 16-bit pixel formats hold each sample in the machine's byte order,
// and its encoders turn them into the file's order. Some encoders (Wine's
// PNG encoder up to version 8) store them unturned, which swaps the two
// bytes of every sample in the file. One pixel through the encoder and back
// through the system's decoder tells which kind this system's is.
#pragma once

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <string>

#include "WicSupport.h"

enum class SampleOrder { asGiven, swapped };

// The order the `container` encoder leaves `format` (a 16-bit format) in, as
// the system's decoder reads it back; false when neither order comes back.
bool encoderSampleOrder(IWICImagingFactory* factory, const GUID& container, const WICPixelFormatGUID& format,
                        SampleOrder& order, std::string& error);

// Swaps the two bytes of each of `bytes` / 2 samples.
void swapSampleBytes(uint8_t* samples, size_t bytes);
