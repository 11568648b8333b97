#include "PngRowCompressor.h"

#include <algorithm>

namespace {

constexpr uint8_t upFilter = 2;
// a zlib stream with a 32 KB window
constexpr int windowBits = 15;
constexpr int memoryLevel = 8;
// Output is gathered through a small buffer: a large one would cost more in
// fresh pages than the compression itself.
constexpr size_t outputPieceBytes = 256 * 1024;

}  // namespace

PngRowCompressor::PngRowCompressor(int rowBytes, int height, int level, int strategy)
    : rowBytes_(static_cast<size_t>(rowBytes)),
      height_(height),
      filtered_(rowBytes_ + 1),
      previous_(rowBytes_, 0),
      piece_(outputPieceBytes) {
    streamOpen_ = deflateInit2(&stream_, level, Z_DEFLATED, windowBits, memoryLevel, strategy) == Z_OK;
}

PngRowCompressor::~PngRowCompressor() {
    if (streamOpen_)
        deflateEnd(&stream_);
}

bool PngRowCompressor::addRow(const uint8_t* row) {
    if (!streamOpen_ || row_ >= height_)
        return false;
    filtered_[0] = upFilter;
    for (size_t i = 0; i < rowBytes_; ++i)
        filtered_[i + 1] = static_cast<uint8_t>(row[i] - previous_[i]);
    std::copy_n(row, rowBytes_, previous_.data());
    ++row_;
    return deflateRow(row_ == height_ ? Z_FINISH : Z_NO_FLUSH);
}

bool PngRowCompressor::deflateRow(int flush) {
    stream_.next_in = filtered_.data();
    stream_.avail_in = static_cast<uInt>(filtered_.size());
    int result = Z_OK;
    do {
        stream_.next_out = piece_.data();
        stream_.avail_out = static_cast<uInt>(piece_.size());
        result = deflate(&stream_, flush);
        output_.append(reinterpret_cast<const char*>(piece_.data()), piece_.size() - stream_.avail_out);
    } while (result == Z_OK && (stream_.avail_in > 0 || stream_.avail_out == 0));
    if (flush == Z_FINISH)
        return result == Z_STREAM_END;
    // a flush with nothing left to write answers Z_BUF_ERROR
    return stream_.avail_in == 0 && (result == Z_OK || result == Z_BUF_ERROR);
}
