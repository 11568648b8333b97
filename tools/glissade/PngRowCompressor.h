// The pixel data of a PNG file compressed as its rows come, every row with
// the "up" filter, into the one zlib stream the file holds. The stream is
// made in one piece on one thread, so a file's bytes depend on its rows and
// the compression settings alone, never on the machine that wrote it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

class PngRowCompressor {
public:
    // `level` and `strategy` as zlib takes them.
    PngRowCompressor(int rowBytes, int height, int level, int strategy);
    ~PngRowCompressor();
    PngRowCompressor(const PngRowCompressor&) = delete;
    PngRowCompressor& operator=(const PngRowCompressor&) = delete;

    // Compresses the next row; after the last row the stream is complete.
    // False when zlib fails (out of memory).
    bool addRow(const uint8_t* row);
    // The compressed bytes so far, for the caller to take from the front.
    std::string& output() { return output_; }

private:
    bool deflateRow(int flush);

    size_t rowBytes_;
    int height_;
    int row_ = 0;
    z_stream stream_{};
    bool streamOpen_ = false;
    // the filter byte and the row's differences to the row above
    std::vector<uint8_t> filtered_;
    std::vector<uint8_t> previous_;
    std::vector<Bytef> piece_;
    std::string output_;
};
