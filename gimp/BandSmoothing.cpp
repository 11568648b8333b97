/*
 * Smooths an area of a GEGL buffer through the engine's row stream. BandReader feeds the stream
 * the rows of the area grown by the kernel's reach, fetched from GEGL a band at a time. BandWriter
 * takes the rows the stream writes back, keeps only those inside the area, cut to its columns, and
 * sets them into the target a band at a time. So memory depends on the width and the band height,
 * not on the image's height. smoothingFormatOf picks the format both sides use, and smoothBuffer
 * turns the stream's end, or a std::bad_alloc, into the caller's result.
 */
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
    // The rows that fit in bandBytes, rounded down to whole tiles, at least one tile, at most the
    // area's height: a 16000-byte row gives 8388608 / 16000 = 524, rounded to 512 rows; a
    // 200000-byte row gives 41, rounded to 0 and raised to 64.
    const int rows = std::max(tileRows, bandBytes / std::max(1, rowBytes) / tileRows * tileRows);
    return std::max(1, std::min(rows, height));
}

// A band of rows of `area` in `buffer`, held in the engine's format.
struct Band {
    Band(GeglBuffer* buffer, const GeglRectangle& area, const Babl* format, int rowBytes)
        : buffer(buffer),
          area(area),
          format(format),
          rowBytes(rowBytes),
          rows(bandRowsOf(rowBytes, area.height)),
          bytes(static_cast<size_t>(rowBytes) * rows) {}

    uint8_t* row(int index) { return bytes.data() + static_cast<size_t>(index) * rowBytes; }

    GeglBuffer* buffer;
    GeglRectangle area;
    const Babl* format;
    int rowBytes;
    int rows;
    // Allocated once, rows times rowBytes; a failed allocation throws std::bad_alloc, which
    // smoothBuffer catches.
    std::vector<uint8_t> bytes;
};

// The rows of `area` read from `buffer` a band at a time, in order.
class BandReader {
public:
    BandReader(GeglBuffer* buffer, const GeglRectangle& area, const Babl* format, int rowBytes)
        : band_(buffer, area, format, rowBytes) {}

    void readRow(int y, uint8_t* samples) {
        // A fetch happens on the first read or when y leaves the held band, so reading rows in
        // order fetches each band once.
        if (y >= bandStart_ + band_.rows || y < bandStart_ || !filled_) {
            bandStart_ = y;
            // The last band may be shorter: with 512-row bands and a height of 1000, the read at y
            // = 512 fetches 488 rows.
            const int rows = std::min(band_.rows, band_.area.height - y);
            const GeglRectangle rect = {band_.area.x, band_.area.y + y, band_.area.width, rows};
            gegl_buffer_get(band_.buffer, &rect, 1.0, band_.format, band_.row(0), band_.rowBytes, GEGL_ABYSS_NONE);
            filled_ = true;
        }
        std::memcpy(samples, band_.row(y - bandStart_), band_.rowBytes);
    }

private:
    Band band_;
    int bandStart_ = 0;
    bool filled_ = false;
};

// Rows of `area` gathered into bands and stored into `buffer` as each band fills.
class BandWriter {
public:
    BandWriter(GeglBuffer* buffer, const GeglRectangle& area, const Babl* format, int rowBytes)
        : band_(buffer, area, format, rowBytes) {}

    uint8_t* nextRow() { return band_.row(rowsHeld_); }

    void rowDone() {
        ++rowsHeld_;
        // Flushes when the band is full or the area's last row is held: with 512-row bands and
        // 1000 rows, the second flush sets 488 rows.
        if (rowsHeld_ == band_.rows || bandStart_ + rowsHeld_ == band_.area.height)
            flush();
    }

private:
    void flush() {
        const GeglRectangle rect = {band_.area.x, band_.area.y + bandStart_, band_.area.width, rowsHeld_};
        gegl_buffer_set(band_.buffer, &rect, 0, band_.format, band_.row(0), band_.rowBytes);
        bandStart_ += rowsHeld_;
        rowsHeld_ = 0;
    }

    Band band_;
    int bandStart_ = 0;
    int rowsHeld_ = 0;
};

// `area` grown by `reach` on every side, within `bounds`.
GeglRectangle grown(const GeglRectangle& area, int reach, const GeglRectangle& bounds) {
    GeglRectangle wide = {area.x - reach, area.y - reach, area.width + 2 * reach, area.height + 2 * reach};
    GeglRectangle clipped;
    // The grown rectangle is clipped to `bounds`, so the reads stay within the source's extent.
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
    // Only RGB models without associated alpha, with exactly three components or four with alpha,
    // are taken.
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
    // Only a u8 first component stays 8-bit; every other type, integer or floating, is read and
    // written as u16.
    const bool eightBit = babl_format_get_type(drawableFormat, 0) == babl_type("u8");
    model += eightBit ? " u8" : " u16";
    return babl_format_with_space(model.c_str(), drawableFormat);
}

// 8 * bandBytes is 64 MiB of tiles.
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
    // An empty area finishes before any band or kernel is made.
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
        // The area's first byte within a read row: with area.x = 100, read.x = 60 and 4 bytes a
        // pixel, 160.
        const size_t firstByte = static_cast<size_t>(area.x - read.x) * pixelBytes;
        const size_t areaRowBytes = static_cast<size_t>(area.width) * pixelBytes;

        RowStream stream;
        stream.width = read.width;
        stream.height = read.height;
        stream.planes = babl_format_get_n_components(format);
        // Bytes a sample: RGBA u16 has 8 bytes a pixel over 4 planes, so 2.
        stream.sourceSampleBytes = stream.destinationSampleBytes =
            babl_format_get_bytes_per_pixel(format) / stream.planes;
        int rowsRead = 0;
        // Each call reads the next row of `read`, so the nth call gets row n.
        stream.readRow = [&](uint8_t* samples, uint8_t*) {
            reader.readRow(rowsRead++, samples);
            return true;
        };
        int rowsWritten = 0;
        stream.writeRow = [&](const uint8_t* samples) {
            // Rows above or below the area, read only for the reach, are counted and dropped.
            const int y = rowsWritten++ - firstRow;
            if (y >= 0 && y < area.height) {
                std::memcpy(writer.nextRow(), samples + firstByte, areaRowBytes);
                writer.rowDone();
            }
            return true;
        };
        // Progress counts rows over all passes of the grown height, so the fraction is rowsDone /
        // allRows; without a callback the run never stops early.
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
    // Reached from the stream's outOfMemory end and from a std::bad_alloc.
    return BandSmoothingEnd::outOfMemory;
}
