/*
 * Loads a filter plug-in, reads its PiPL to find the entry point, builds a filter record around a
 * colour image and an optional gray mask, and calls prepare, start, continue and finish in that
 * order. Before each continue call, the rectangle the plug-in asked for is copied out of the image
 * into padded buffers, and after each successful call the output rows are copied back into the
 * image. The abort and progress callbacks share one file-level counter struct. runHostSession sets
 * it up before the first selector and prints its counts after finish. A DialogDriver lives only
 * across each continue call, because the plug-in's dialog runs inside that call on this thread.
 */
#include "HostSession.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "PiplReader.h"
#include "WicImageFile.h"
#include "plugin/host/FilterRecord.h"

namespace {

using EntryPoint = void (*)(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// Shared between runHostSession, which sets abortAt and logProgress before any selector runs, and
// the two callbacks, which only count.
struct CallbackState {
    int abortCalls = 0;
    int abortAt = 0;
    bool logProgress = false;
    int progressCalls = 0;
};
CallbackState callbacks;

// Answers 1 from the abortAt-th call onward: with abortAt 3, calls 1 and 2 return 0, and call 3
// and every later one return 1; abortAt 0 never aborts.
unsigned char hostAbort() {
    ++callbacks.abortCalls;
    if (callbacks.logProgress)
        std::printf("abort check %d\n", callbacks.abortCalls);
    return callbacks.abortAt > 0 && callbacks.abortCalls >= callbacks.abortAt ? 1 : 0;
}

void hostProgress(int32_t done, int32_t total) {
    ++callbacks.progressCalls;
    if (callbacks.logProgress)
        std::printf("progress %ld/%ld\n", static_cast<long>(done), static_cast<long>(total));
}

// A plain top-level window whose handle reaches the plug-in through the record's platform data; it
// is never shown and is destroyed near the end of runHostSession.
HWND createHostWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GlissadeTestHost";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "GlissadeTestHost", "Glissade test host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
}

void printInfo(const PiplInfo& info) {
    std::printf("kind: %s\nname: %s\ncategory: %s\nentry point: %s (%s)\nmodes: 0x%08lX\nenable: %s\nfilter cases:",
                info.kind.c_str(), info.name.c_str(), info.category.c_str(), info.entryPoint.c_str(),
                info.entryPointKey.c_str(), info.modes, info.enableRule.c_str());
    // One two-digit hex byte per filter case, in the order the PiPL listed them.
    for (unsigned char flags : info.filterCaseFlags)
        std::printf(" %02X", flags);
    std::printf("\n");
}

// An explicit --filter-case wins. Otherwise four channels choose the editable-transparency cases
// and anything else the flat-image ones, each with or without selection according to whether a
// mask was given.
int chooseFilterCase(const HostOptions& options, const Image& image, bool withMask) {
    if (options.filterCase)
        return options.filterCase;
    if (image.channels == 4)
        return withMask ? filterCaseEditableTransparencyWithSelection : filterCaseEditableTransparencyNoSelection;
    return withMask ? filterCaseFlatImageWithSelection : filterCaseFlatImageNoSelection;
}

// A rectangle with zero or negative width or height counts as empty; the plug-in ends the continue
// loop by emptying both rectangles.
bool rectIsEmpty(const HostRect& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// The image data a host hands over for one continue call. Rows are padded the
// way hosts often do, and the output rows differently from the input rows.
struct HostBuffers {
    std::vector<uint8_t> input, output, mask;
};

// right and bottom are exclusive, so a rectangle may end exactly at the image's width and height.
bool rectInside(const HostRect& rect, const Image& image) {
    return rect.left >= 0 && rect.top >= 0 && rect.right <= image.width && rect.bottom <= image.height;
}

// Copies planes inLoPlane..inHiPlane of inRect into a freshly sized input buffer, interleaved per
// pixel, and zero-fills an output buffer of the same height for the plug-in to write. The record's
// data pointers point into buffers, so buffers must outlive the continue call.
void fillBuffers(FilterRecord& record, const Image& image, const Image& mask, HostBuffers& buffers) {
    const int width = record.inRect.right - record.inRect.left;
    const int height = record.inRect.bottom - record.inRect.top;
    const int planes = record.inHiPlane - record.inLoPlane + 1;
    // Rows round up to 4 bytes for input and 8 for output: 3 pixels of 3 planes are 9 bytes,
    // giving inRowBytes 12 and outRowBytes 16, while 5 pixels of 3 planes give 16 for both.
    record.inRowBytes = (width * planes + 3) & ~3;
    record.outRowBytes = (width * planes + 7) & ~7;
    buffers.input.assign(static_cast<size_t>(record.inRowBytes) * height, 0);
    buffers.output.assign(static_cast<size_t>(record.outRowBytes) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int p = 0; p < planes; ++p) {
                const int channel = record.inLoPlane + p;
                // Index into the unpadded image: row y+top, column x+left, then the channel within
                // the pixel.
                const size_t source =
                    (static_cast<size_t>(y + record.inRect.top) * image.width + x + record.inRect.left) *
                        image.channels +
                    channel;
                // a plane the image lacks reads as opaque
                buffers.input[static_cast<size_t>(y) * record.inRowBytes + x * planes + p] =
                    channel < image.channels ? image.pixels[source] : 255;
            }
    record.inData = buffers.input.data();
    record.outData = buffers.output.data();
    // The mask buffer takes inRect's width and height but reads from maskRect's corner, one byte
    // per pixel, with rows rounded up to 4 bytes.
    if (record.haveMask) {
        record.maskRowBytes = (width + 3) & ~3;
        buffers.mask.assign(static_cast<size_t>(record.maskRowBytes) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                buffers.mask[static_cast<size_t>(y) * record.maskRowBytes + x] =
                    mask.pixels[static_cast<size_t>(y + record.maskRect.top) * mask.width + x + record.maskRect.left];
        record.maskData = buffers.mask.data();
    }
}

// Copies the planes the plug-in wrote back into the image.
void takeOutput(const FilterRecord& record, const HostRect& rect, const HostBuffers& buffers, Image& image) {
    // Output is interleaved like the input, outHiPlane-outLoPlane+1 samples per pixel. Planes past
    // the image's channels are dropped, so a fourth plane written for an RGB image is ignored.
    const int planes = record.outHiPlane - record.outLoPlane + 1;
    for (int y = 0; y < rect.bottom - rect.top; ++y)
        for (int x = 0; x < rect.right - rect.left; ++x)
            for (int p = 0; p < planes; ++p) {
                const int channel = record.outLoPlane + p;
                if (channel >= image.channels)
                    continue;
                image.pixels[(static_cast<size_t>(y + rect.top) * image.width + x + rect.left) * image.channels +
                             channel] = buffers.output[static_cast<size_t>(y) * record.outRowBytes + x * planes + p];
            }
}

int fail(const std::string& message) {
    std::fprintf(stderr, "glissade-host: %s\n", message.c_str());
    return 2;
}

// result starts at 0x7FFF so a plug-in that never writes it reads as a failure, not a success;
// each call gets a fresh zero data word, which is discarded afterwards.
int16_t callSelector(EntryPoint entry, int16_t selector, FilterRecord& record) {
    intptr_t data = 0;
    int16_t result = 0x7FFF;
    entry(selector, &record, &data, &result);
    std::printf("selector %d: result %d\n", selector, result);
    return result;
}

// Start, then continue until the plug-in empties the rectangles.
int16_t filterImage(EntryPoint entry, FilterRecord& record, Image& image, const Image& mask,
                    const std::vector<DialogAction>& dialogActions) {
    // A nonzero start result skips the loop and is returned as it is.
    int16_t result = callSelector(entry, selectorStart, record);
    HostBuffers buffers;
    // At most 16 continue calls. The loop stops earlier on a nonzero result or when both
    // rectangles come back empty; after the 16th call the last result is returned even if the
    // plug-in still asks for more.
    for (int call = 0; result == 0 && call < 16; ++call) {
        if (rectIsEmpty(record.inRect) && rectIsEmpty(record.outRect))
            break;
        // Checked before fillBuffers, which reads the image through inRect with no range checks of
        // its own.
        if (!rectInside(record.inRect, image) || !rectInside(record.outRect, image)) {
            std::fprintf(stderr, "glissade-host: the plug-in asked for a rectangle outside the image\n");
            return resultBadMode;
        }
        fillBuffers(record, image, mask, buffers);
        // Continue replaces outRect with its next request, so the rectangle the buffers were
        // filled for is kept here for takeOutput.
        const HostRect written = record.outRect;
        {
            // the plug-in's dialog runs inside the continue call, on this thread
            DialogDriver driver(GetCurrentThreadId(), dialogActions);
            result = callSelector(entry, selectorContinue, record);
        }
        // Output from a failed continue is not copied back.
        if (result == 0)
            takeOutput(record, written, buffers, image);
    }
    return result;
}

}  // namespace

// Exit codes: 2 for a setup failure reported through fail, 1 when the filter's result is nonzero,
// and 0 otherwise; --info stops after printing the PiPL.
int runHostSession(const HostOptions& options) {
    HMODULE module = LoadLibraryA(options.plugin.c_str());
    if (!module)
        return fail("cannot load " + options.plugin + " (error " + std::to_string(GetLastError()) + ")");
    PiplInfo info;
    std::string error;
    if (!readPipl(module, info, error))
        return fail(error);
    printInfo(info);
    // The cast goes through void* to turn the exported procedure into the plug-in's entry
    // signature.
    auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, info.entryPoint.c_str())));
    if (!entry)
        return fail("the plug-in does not export " + info.entryPoint);
    if (options.infoOnly)
        return 0;

    Image image, mask;
    if (!readColourImage(options.input, image, error))
        return fail(error);
    const bool withMask = !options.mask.empty();
    if (withMask && !readGrayImage(options.mask, mask, error))
        return fail(error);
    // The mask must match the image because its pixels are addressed with the same rectangles as
    // the image's.
    if (withMask && (mask.width != image.width || mask.height != image.height))
        return fail("the mask is not the size of the image");

    callbacks.abortAt = options.abortAt;
    callbacks.logProgress = options.logProgress;
    PlatformData platform = {createHostWindow()};
    // hosts hand over a record larger than the fields a plug-in knows
    auto storage = std::make_unique<uint64_t[]>(256);
    // An array from make_unique is value-initialised, so all 2048 bytes start at zero and every
    // field not set below reads as zero.
    auto& record = *reinterpret_cast<FilterRecord*>(storage.get());
    record.serial = 1;
    record.abortProc = hostAbort;
    record.progressProc = hostProgress;
    // These fields are 16-bit, and Image.h's maxImageSide of 32767 is the largest value they hold.
    record.imageSize.h = static_cast<int16_t>(image.width);
    record.imageSize.v = static_cast<int16_t>(image.height);
    record.planes = static_cast<int16_t>(options.planes ? options.planes : image.channels);
    setHostRect(record.filterRect, 0, 0, image.width, image.height);
    record.haveMask = withMask ? 1 : 0;
    record.imageMode = 3;
    record.platformData = &platform;
    record.filterCase = static_cast<int16_t>(chooseFilterCase(options, image, withMask));
    std::printf("image: %d x %d, %d planes, filter case %d%s\n", image.width, image.height, record.planes,
                record.filterCase, withMask ? ", with selection" : "");

    // The prepare and finish results are printed but do not change the exit code, and finish runs
    // even when filtering failed.
    callSelector(entry, selectorPrepare, record);
    const int16_t result = filterImage(entry, record, image, mask, options.dialogActions);
    callSelector(entry, selectorFinish, record);
    std::printf("abort checks: %d, progress calls: %d\n", callbacks.abortCalls, callbacks.progressCalls);
    // The window is destroyed only after finish, so the plug-in can use it through every selector.
    DestroyWindow(static_cast<HWND>(platform.hostWindow));
    if (result != 0) {
        std::printf("filter result: %d\n", result);
        return 1;
    }
    // Without an output path the filtered image is not written, yet the run still counts as a
    // success.
    if (!options.output.empty() && !writeImage(options.output, image, error))
        return fail(error);
    std::printf("filter result: 0\n");
    return 0;
}
