// The host's filter record and the small records around it, declared from the
// published filter interface facts. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

// Selectors the host calls the entry point with.
enum FilterSelector : int16_t {
    selectorAbout = 0,
    selectorParameters = 1,
    selectorPrepare = 2,
    selectorStart = 3,
    selectorContinue = 4,
    selectorFinish = 5,
};

// Result codes the host understands.
constexpr int16_t resultSuccess = 0;
constexpr int16_t resultBadMode = -1;
// the host handed over something other than what the plug-in asked for
constexpr int16_t resultBadParameters = -30;
constexpr int16_t resultMemoryFull = -108;
constexpr int16_t resultUserCanceled = -128;

// Filter cases the host reports in filterCase.
enum FilterCase : int16_t {
    filterCaseFlatImageNoSelection = 1,
    filterCaseFlatImageWithSelection = 2,
    filterCaseFloatingSelection = 3,
    filterCaseEditableTransparencyNoSelection = 4,
    filterCaseEditableTransparencyWithSelection = 5,
    filterCaseProtectedTransparencyNoSelection = 6,
    filterCaseProtectedTransparencyWithSelection = 7,
};

#pragma pack(push, 4)

// Host rectangles keep the order top, left, bottom, right.
struct HostRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct HostPoint {
    int16_t v;
    int16_t h;
};

using AbortProc = unsigned char (*)();
using ProgressProc = void (*)(int32_t done, int32_t total);

// The host's platform data: its first field is the host's main window.
struct PlatformData {
    void* hostWindow;
};

// The about selector passes this record instead of a FilterRecord.
struct AboutRecord {
    PlatformData* platformData;
};

struct FilterRecord {
    int32_t serial;
    AbortProc abortProc;
    ProgressProc progressProc;
    void* parameters;
    HostPoint imageSize;
    int16_t planes;
    HostRect filterRect;
    uint16_t background[3];
    uint16_t foreground[3];
    int32_t maxSpace;
    int32_t bufferSpace;
    HostRect inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    HostRect outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    uint8_t isFloating;
    uint8_t haveMask;
    uint8_t autoMask;
    HostRect maskRect;
    void* maskData;
    int32_t maskRowBytes;
    uint8_t backColor[4];
    uint8_t foreColor[4];
    uint32_t hostSig;
    void* hostProcs;
    int16_t imageMode;
    int32_t imageHRes;
    int32_t imageVRes;
    HostPoint floatCoord;
    HostPoint wholeSize;
    int32_t monitor[10];
    PlatformData* platformData;
    void* bufferProcs;
    void* resourceProcs;
    void* processEvent;
    void* displayPixels;
    void* handleProcs;
    uint8_t supportsDummyChannels;
    uint8_t supportsAlternateLayouts;
    int16_t wantLayout;
    int16_t filterCase;
    int16_t dummyPlaneValue;
    void* premiereHook;
    void* advanceState;
    // Hosts allocate a larger record; the fields after this one are never touched.
};

#pragma pack(pop)

// Stores left, top, right, bottom in the host's order.
inline void setHostRect(HostRect& rect, int left, int top, int right, int bottom) {
    rect.top = static_cast<int16_t>(top);
    rect.left = static_cast<int16_t>(left);
    rect.bottom = static_cast<int16_t>(bottom);
    rect.right = static_cast<int16_t>(right);
}
