#include "PngBands.h"

#include <algorithm>

namespace {

constexpr uint8_t upFilter = 2;
// raw deflate: the bands carry no header or checksum of their own
constexpr int rawWindowBits = -15;
constexpr int memoryLevel = 8;
// Output is gathered through a small buffer: a large one would cost more in
// fresh pages than the compression itself.
constexpr size_t outputPieceBytes = 256 * 1024;

}  // namespace

PngRowCompressor::PngRowCompressor(int rowBytes, int height, int bands, int level, int strategy)
    : rowBytes_(static_cast<size_t>(rowBytes)), level_(level), strategy_(strategy),
      filtered_(rowBytes_ + 1), previous_(rowBytes_, 0), piece_(outputPieceBytes) {
    const int count = std::max(1, std::min(bands, height));
    for (int i = 0; i <= count; ++i)
        bandStarts_.push_back(static_cast<int>(static_cast<int64_t>(height) * i / count));
    // zlib header: deflate with a 32 KB window, the fastest level
    output_ = "\x78\x01";
}

PngRowCompressor::~PngRowCompressor() {
    if (streamOpen_)
        deflateEnd(&stream_);
}

bool PngRowCompressor::startBand() {
    if (streamOpen_)
        deflateEnd(&stream_);
    stream_ = z_stream{};
    streamOpen_ = deflateInit2(&stream_, level_, Z_DEFLATED, rawWindowBits, memoryLevel, strategy_) == Z_OK;
    return streamOpen_;
}

bool PngRowCompressor::addRow(const uint8_t* row) {
    if (band_ + 1 >= bandStarts_.size())
        return false;
    if (row_ == bandStarts_[band_] && !startBand())
        return false;
    filtered_[0] = upFilter;
    for (size_t i = 0; i < rowBytes_; ++i)
        filtered_[i + 1] = static_cast<uint8_t>(row[i] - previous_[i]);
    std::copy_n(row, rowBytes_, previous_.data());
    checksum_ = adler32_z(checksum_, filtered_.data(), filtered_.size());
    ++row_;
    const bool bandEnds = row_ == bandStarts_[band_ + 1];
    const bool last = bandEnds && band_ + 2 == bandStarts_.size();
    // a band before the last ends on a byte boundary, so the next one can follow it
    if (!deflateRow(last ? Z_FINISH : bandEnds ? Z_SYNC_FLUSH : Z_NO_FLUSH))
        return false;
    if (bandEnds)
        ++band_;
    if (last)
        for (int shift = 24; shift >= 0; shift -= 8)
            output_ += static_cast<char>(checksum_ >> shift & 0xFF);
    return true;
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
