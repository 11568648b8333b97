#include "PngBands.h"

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t upFilter = 2;
// raw deflate: the bands carry no header or checksum of their own
constexpr int rawWindowBits = -15;
constexpr int memoryLevel = 8;

struct Band {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    std::string packed;
    uLong checksum = 0;
    uLong rawBytes = 0;
    bool done = false;
};

// Each row after its filter byte: the difference to the row above.
std::vector<uint8_t> filteredRows(const Image& image, const Band& band) {
    const size_t rowBytes = image.rowBytes();
    std::vector<uint8_t> rows((rowBytes + 1) * (band.endRow - band.firstRow));
    uint8_t* out = rows.data();
    for (int y = band.firstRow; y < band.endRow; ++y) {
        const uint8_t* row = image.pixels.data() + y * rowBytes;
        *out++ = upFilter;
        for (size_t i = 0; i < rowBytes; ++i)
            out[i] = static_cast<uint8_t>(row[i] - (y > 0 ? row[i - rowBytes] : 0));
        out += rowBytes;
    }
    return rows;
}

// zlib counts in 32 bits: a large band goes in in pieces.
constexpr size_t inputPieceBytes = size_t(1) << 30;
// Output is gathered through a small buffer: a large one would cost more in
// fresh pages than the compression itself.
constexpr size_t outputPieceBytes = 256 * 1024;

void compressBand(const Image& image, int level, int strategy, Band& band) {
    const std::vector<uint8_t> rows = filteredRows(image, band);
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, rawWindowBits, memoryLevel, strategy) != Z_OK)
        return;
    // a band before the last ends on a byte boundary, so the next one can follow it
    const int lastFlush = band.last ? Z_FINISH : Z_SYNC_FLUSH;
    std::vector<Bytef> piece(outputPieceBytes);
    // smoothed rows pack to about a third
    band.packed.reserve(rows.size() / 2);
    size_t fed = 0;
    int result = Z_OK;
    do {
        if (stream.avail_in == 0 && fed < rows.size()) {
            stream.next_in = const_cast<Bytef*>(rows.data() + fed);
            stream.avail_in = static_cast<uInt>(std::min(inputPieceBytes, rows.size() - fed));
            fed += stream.avail_in;
        }
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        result = deflate(&stream, fed == rows.size() ? lastFlush : Z_NO_FLUSH);
        band.packed.append(reinterpret_cast<const char*>(piece.data()), piece.size() - stream.avail_out);
    } while (result == Z_OK && (fed < rows.size() || stream.avail_in > 0 || stream.avail_out == 0));
    // a flush with nothing left to write answers Z_BUF_ERROR
    const bool allIn = fed == rows.size() && stream.avail_in == 0;
    band.done = band.last ? result == Z_STREAM_END : allIn && (result == Z_OK || result == Z_BUF_ERROR);
    deflateEnd(&stream);
    band.checksum = adler32_z(1, rows.data(), rows.size());
    band.rawBytes = rows.size();
}

std::vector<Band> splitRows(int height, int bands) {
    std::vector<Band> split(std::max(1, std::min(bands, height)));
    const int count = static_cast<int>(split.size());
    for (int i = 0; i < count; ++i) {
        split[i].firstRow = static_cast<int>(static_cast<int64_t>(height) * i / count);
        split[i].endRow = static_cast<int>(static_cast<int64_t>(height) * (i + 1) / count);
    }
    split.back().last = true;
    return split;
}

}  // namespace

std::string compressRowsInBands(const Image& image, int bands, int level, int strategy) {
    std::vector<Band> split = splitRows(image.height, bands);
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < split.size(); ++i)
        helpers.emplace_back(compressBand, std::cref(image), level, strategy, std::ref(split[i]));
    compressBand(image, level, strategy, split[0]);
    for (std::thread& helper : helpers)
        helper.join();

    // zlib header: deflate with a 32 KB window, the fastest level
    std::string stream = "\x78\x01";
    uLong checksum = 1;
    for (const Band& band : split) {
        if (!band.done)
            return "";
        stream += band.packed;
        checksum = adler32_combine(checksum, band.checksum, static_cast<z_off_t>(band.rawBytes));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        stream += static_cast<char>(checksum >> shift & 0xFF);
    return stream;
}
