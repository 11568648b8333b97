#include "BandSmoothing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/Smoothing.h"

namespace {

// Rows fetched from or stored to a GEGL buffer in one call: a few tiles high,
// few enough that a band of a very wide image stays small.
constexpr int bandBytes = 8 << 20;
constexpr int tileRows = 64;

int bandRowsOf(int rowBytes, int height) {
    const int rows = std::max(tileRows, bandBytes / std::max(1, rowBytes) / tileRows * tileRows);
    return std::max(1, std::min(rows, height));
}

// The rows of `area` read from `buffer` a band at a time, in order.
class BandReader {
public:
    BandReader(GeglBuffer* buffer, const GeglRectangle& area, const Babl* format, int rowBytes)
        : buffer_(buffer),
          area_(area),
          format_(format),
          rowBytes_(rowBytes),
          bandRows_(bandRowsOf(rowBytes, area.height)),
          band_(static_cast<size_t>(rowBytes) * bandRows_) {}

    void readRow(int y, uint8_t* samples) {
        if (y >= bandStart_ + bandRows_ || y < bandStart_ || !filled_) {
            bandStart_ = y;
            const int rows = std::min(bandRows_, area_.height - y);
            const GeglRectangle band = {area_.x, area_.y + y, area_.width, rows};
            gegl_buffer_get(buffer_, &band, 1.0, format_, band_.data(), rowBytes_, GEGL_ABYSS_NONE);
            filled_ = true;
        }
        std::memcpy(samples, band_.data() + static_cast<size_t>(y - bandStart_) * rowBytes_, rowBytes_);
    }

private:
    GeglBuffer* buffer_;
    GeglRectangle area_;
    const Babl* format_;
    int rowBytes_;
    int bandRows_;
    std::vector<uint8_t> band_;
    int bandStart_ = 0;
    bool filled_ = false;
};

// Rows of `area` gathered into bands and stored into `buffer` as each band fills.
class BandWriter {
public:
    BandWriter(GeglBuffer* buffer, const GeglRectangle& area, const Babl* format, int rowBytes)
        : buffer_(buffer),
          area_(area),
          format_(format),
          rowBytes_(rowBytes),
          bandRows_(bandRowsOf(rowBytes, area.height)),
          band_(static_cast<size_t>(rowBytes) * bandRows_) {}

    uint8_t* nextRow() { return band_.data() + static_cast<size_t>(rowsHeld_) * rowBytes_; }

    void rowDone() {
        ++rowsHeld_;
        if (rowsHeld_ == bandRows_ || bandStart_ + rowsHeld_ == area_.height)
            flush();
    }

private:
    void flush() {
        const GeglRectangle band = {area_.x, area_.y + bandStart_, area_.width, rowsHeld_};
        gegl_buffer_set(buffer_, &band, 0, format_, band_.data(), rowBytes_);
        bandStart_ += rowsHeld_;
        rowsHeld_ = 0;
    }

    GeglBuffer* buffer_;
    GeglRectangle area_;
    const Babl* format_;
    int rowBytes_;
    int bandRows_;
    std::vector<uint8_t> band_;
    int bandStart_ = 0;
    int rowsHeld_ = 0;
};

// `area` grown by `reach` on every side, within `bounds`.
GeglRectangle grown(const GeglRectangle& area, int reach, const GeglRectangle& bounds) {
    GeglRectangle wide = {area.x - reach, area.y - reach, area.width + 2 * reach, area.height + 2 * reach};
    GeglRectangle clipped;
    gegl_rectangle_intersect(&clipped, &wide, &bounds);
    return clipped;
}

}  // namespace

const Babl* smoothingFormatOf(const Babl* drawableFormat) {
    if (!drawableFormat)
        return nullptr;
    const int components = babl_format_get_n_components(drawableFormat);
    const bool alpha = babl_format_has_alpha(drawableFormat);
    const BablModelFlag flags = babl_get_model_flags(babl_format_get_model(drawableFormat));
    if (!(flags & BABL_MODEL_FLAG_RGB) || (flags & BABL_MODEL_FLAG_ASSOCIATED) || components != (alpha ? 4 : 3))
        return nullptr;
    // the drawable's own encoding, so that no sample is converted on its way
    std::string model = "RGB";
    if (flags & BABL_MODEL_FLAG_NONLINEAR)
        model = "R'G'B'";
    else if (flags & BABL_MODEL_FLAG_PERCEPTUAL)
        model = "R~G~B~";
    if (alpha)
        model += "A";
    const bool eightBit = babl_format_get_type(drawableFormat, 0) == babl_type("u8");
    model += eightBit ? " u8" : " u16";
    return babl_format_with_space(model.c_str(), drawableFormat);
}

void limitTileCache() {
    // a few bands' worth of tiles
    g_object_set(gegl_config(), "tile-cache-size", static_cast<guint64>(8 * bandBytes), nullptr);
}

int sourceReachOf(int radius) {
    SmoothingKernel kernel({radius, 0});
    return kernel.sourceReach();
}

BandSmoothingEnd smoothBuffer(GeglBuffer* source, GeglBuffer* target, const GeglRectangle& area,
                              const Babl* drawableFormat, int radius, const std::function<bool(double)>& progress) {
    const Babl* format = smoothingFormatOf(drawableFormat);
    if (!format)
        return BandSmoothingEnd::unsupportedFormat;
    if (area.width < 1 || area.height < 1)
        return BandSmoothingEnd::finished;
    try {
        SmoothingKernel kernel({radius, 0});
        const GeglRectangle read = grown(area, kernel.sourceReach(), *gegl_buffer_get_extent(source));
        const int pixelBytes = babl_format_get_bytes_per_pixel(format);
        BandReader reader(source, read, format, read.width * pixelBytes);
        BandWriter writer(target, area, format, area.width * pixelBytes);
        // where the area's rows and columns lie in the rows read
        const int firstRow = area.y - read.y;
        const size_t firstByte = static_cast<size_t>(area.x - read.x) * pixelBytes;
        const size_t areaRowBytes = static_cast<size_t>(area.width) * pixelBytes;

        RowStream stream;
        stream.width = read.width;
        stream.height = read.height;
        stream.planes = babl_format_get_n_components(format);
        stream.sourceSampleBytes = stream.destinationSampleBytes =
            babl_format_get_bytes_per_pixel(format) / stream.planes;
        int rowsRead = 0;
        stream.readRow = [&](uint8_t* samples, uint8_t*) {
            reader.readRow(rowsRead++, samples);
            return true;
        };
        int rowsWritten = 0;
        stream.writeRow = [&](const uint8_t* samples) {
            const int y = rowsWritten++ - firstRow;
            if (y >= 0 && y < area.height) {
                std::memcpy(writer.nextRow(), samples + firstByte, areaRowBytes);
                writer.rowDone();
            }
            return true;
        };
        const double allRows = static_cast<double>(smoothingPassCount) * read.height;
        stream.progressed = [&](int64_t rowsDone) { return !progress || progress(rowsDone / allRows); };

        WorkerPool workers;
        switch (smoothRowStream(stream, kernel, workers)) {
        case StreamEnd::finished:
            return BandSmoothingEnd::finished;
        case StreamEnd::stopped:
            return BandSmoothingEnd::cancelled;
        case StreamEnd::outOfMemory:
            break;
        }
    } catch (const std::bad_alloc&) {
    }
    return BandSmoothingEnd::outOfMemory;
}
