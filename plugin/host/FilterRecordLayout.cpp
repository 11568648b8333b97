// Pins the filter record's layout to the offsets hosts use on both architectures.
#include "FilterRecord.h"

// Picks the expected offset by pointer size, so one list checks both the 32-bit and the 64-bit
// build.
#define PIN(field, offset32, offset64)                                                             \
    static_assert(offsetof(FilterRecord, field) == (sizeof(void*) == 4 ? (offset32) : (offset64)), \
                  "FilterRecord field " #field " is misplaced")

PIN(serial, 0, 0);
PIN(abortProc, 4, 4);
// With packing 4, abortProc sits at 4 either way; a 4-byte pointer then puts progressProc at 8, an
// 8-byte one at 12.
PIN(progressProc, 8, 12);
PIN(parameters, 12, 20);
PIN(imageSize, 16, 28);
PIN(planes, 20, 32);
PIN(filterRect, 22, 34);
PIN(background, 30, 42);
PIN(foreground, 36, 48);
PIN(maxSpace, 44, 56);
PIN(bufferSpace, 48, 60);
PIN(inRect, 52, 64);
PIN(inLoPlane, 60, 72);
PIN(inHiPlane, 62, 74);
PIN(outRect, 64, 76);
PIN(outLoPlane, 72, 84);
PIN(outHiPlane, 74, 86);
PIN(inData, 76, 88);
PIN(inRowBytes, 80, 96);
PIN(outData, 84, 100);
PIN(outRowBytes, 88, 108);
PIN(isFloating, 92, 112);
PIN(haveMask, 93, 113);
PIN(autoMask, 94, 114);
PIN(maskRect, 96, 116);
PIN(maskData, 104, 124);
PIN(maskRowBytes, 108, 132);
PIN(backColor, 112, 136);
PIN(foreColor, 116, 140);
PIN(hostSig, 120, 144);
PIN(hostProcs, 124, 148);
// hostProcs at 148 plus an 8-byte pointer gives 156 on 64-bit; on 32-bit 124 plus 4 gives 128.
PIN(imageMode, 128, 156);
PIN(imageHRes, 132, 160);
PIN(imageVRes, 136, 164);
PIN(floatCoord, 140, 168);
PIN(wholeSize, 144, 172);
PIN(monitor, 148, 176);
// monitor holds ten int32, 40 bytes: 148 + 40 = 188 on 32-bit and 176 + 40 = 216 on 64-bit.
PIN(platformData, 188, 216);
PIN(bufferProcs, 192, 224);
PIN(resourceProcs, 196, 232);
PIN(processEvent, 200, 240);
PIN(displayPixels, 204, 248);
PIN(handleProcs, 208, 256);
PIN(supportsDummyChannels, 212, 264);
PIN(supportsAlternateLayouts, 213, 265);
PIN(wantLayout, 214, 266);
PIN(filterCase, 216, 268);
PIN(dummyPlaneValue, 218, 270);
PIN(premiereHook, 220, 272);
PIN(advanceState, 224, 280);

// The rectangle fields are laid out by these offsets, so a padded HostRect would shift every field
// after it.
static_assert(sizeof(HostRect) == 8, "host rectangles are four int16");
static_assert(offsetof(AboutRecord, platformData) == 0, "the about record starts with platformData");
static_assert(offsetof(PlatformData, hostWindow) == 0, "platform data starts with the host window");
