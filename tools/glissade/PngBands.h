// The pixel data of a PNG file compressed as its rows come, every row with
// the "up" filter: the rows are split into bands, each band a run of raw
// deflate blocks ended on a byte boundary, the bands joined under one zlib
// header and one checksum of the whole. The split is the one the writer used
// when it compressed the bands of a whole image at once, one a thread, so a
// file's bytes stay those it wrote.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

class PngRowCompressor {
public:
    // `bands` 1 or more; `level` and `strategy` as zlib takes them.
    PngRowCompressor(int rowBytes, int height, int bands, int level, int strategy);
    ~PngRowCompressor();
    PngRowCompressor(const PngRowCompressor&) = delete;
    PngRowCompressor& operator=(const PngRowCompressor&) = delete;

    // Compresses the next row; after the last row the stream is complete.
    // False when zlib fails (out of memory).
    bool addRow(const uint8_t* row);
    // The compressed bytes so far, for the caller to take from the front.
    std::string& output() { return output_; }

private:
    bool startBand();
    bool deflateRow(int flush);

    size_t rowBytes_;
    int level_;
    int strategy_;
    // the first row of each band, and the height after the last
    std::vector<int> bandStarts_;
    size_t band_ = 0;
    int row_ = 0;
    z_stream stream_{};
    bool streamOpen_ = false;
    // the filter byte and the row's differences to the row above
    std::vector<uint8_t> filtered_;
    std::vector<uint8_t> previous_;
    uLong checksum_ = 1;
    std::vector<Bytef> piece_;
    std::string output_;
};
