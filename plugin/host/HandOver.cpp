/*
 * Checks the continue call's filter record against the start selector's request before any pixel
 * is read. The geometry comes first: sizes, the whole-image rectangles and planes 0 to planes - 1.
 * Only then are an empty image, absent buffers and row lengths judged.
 */
#include "HandOver.h"

#include <cstddef>
#include <limits>

namespace {

bool sameRect(const HostRect& rect, int top, int left, int bottom, int right) {
    return rect.top == top && rect.left == left && rect.bottom == bottom && rect.right == right;
}

bool wholeImage(const HostRect& rect, const HostRequest& request) {
    return sameRect(rect, 0, 0, request.height, request.width);
}

bool requestedPlanes(int16_t low, int16_t high, const HostRequest& request) {
    return low == 0 && high == request.planes - 1;
}

// A buffer of `rows` rows `rowBytes` apart, each holding `usedBytes`: the
// rows must hold the pixels and the last byte must be addressable.
bool rowsFit(int32_t rowBytes, int rows, int64_t usedBytes) {
    // A negative rowBytes always fails here, as width and height are already nonzero.
    if (rowBytes < usedBytes)
        return false;
    // Three rows 100 bytes apart holding 90 bytes each span 2 * 100 + 90 = 290 bytes; int64 keeps
    // the product from overflowing.
    const int64_t extent = static_cast<int64_t>(rows - 1) * rowBytes + usedBytes;
    return static_cast<uint64_t>(extent) <= static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max());
}

bool geometryMatches(const FilterRecord& record, const HostRequest& request) {
    // Fewer than three planes is refused outright, however well the record matches.
    if (request.width < 0 || request.height < 0 || request.planes < 3)
        return false;
    if (record.imageSize.h != request.width || record.imageSize.v != request.height)
        return false;
    if (!wholeImage(record.inRect, request) || !wholeImage(record.outRect, request))
        return false;
    if (!requestedPlanes(record.inLoPlane, record.inHiPlane, request) ||
        !requestedPlanes(record.outLoPlane, record.outHiPlane, request))
        return false;
    // The mask rectangle is checked only when the host reports a mask.
    return !record.haveMask || wholeImage(record.maskRect, request);
}

bool rowsMatch(const FilterRecord& record, const HostRequest& request) {
    const int64_t pixelBytes = static_cast<int64_t>(request.width) * request.planes;
    if (!rowsFit(record.inRowBytes, request.height, pixelBytes) ||
        !rowsFit(record.outRowBytes, request.height, pixelBytes))
        return false;
    // The mask has one byte per pixel, so its rows need only width bytes.
    return !record.haveMask || rowsFit(record.maskRowBytes, request.height, request.width);
}

}  // namespace

HandOver checkHandOver(const FilterRecord& record, const HostRequest& request) {
    // Geometry is checked first, so an empty image with the wrong rectangles is still mismatched.
    if (!geometryMatches(record, request))
        return HandOver::mismatched;
    // an empty image has no pixels to read, whatever its buffers
    if (request.width == 0 || request.height == 0)
        return HandOver::empty;
    if (!record.inData || !record.outData || (record.haveMask && !record.maskData))
        return HandOver::missingBuffer;
    return rowsMatch(record, request) ? HandOver::usable : HandOver::mismatched;
}
