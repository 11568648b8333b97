/*
 * Reads and writes binary netpbm images (P5 gray, P6 RGB, P7 PAM with gray, RGB or RGBA) with
 * 8-bit or 16-bit samples. openNetpbm parses the header from an in-memory copy of the file's first
 * bytes, checks the maxval and the announced pixel size, then seeks the file to the first pixel
 * and hands it to a NetpbmReader that reads one row per call. startNetpbm builds the header for
 * the requested kind, writes it, and returns a NetpbmWriter that appends rows, turning 16-bit
 * samples into the file's most-significant-first order on the way.
 */
#include "NetpbmFile.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "AtomicFile.h"
#include "BigEndianSamples.h"

namespace {

// Headers are a few lines; comments in them have no reason to run longer.
constexpr uint64_t maxHeaderBytes = 64 * 1024;
// The samples read and written: 8 bits, or 16 bits stored most significant byte first.
constexpr long byteMaxval = 255;
// Only these two maxvals are accepted on reading; openNetpbm refuses any other.
constexpr long deepMaxval = 65535;

// The sizes and sample layout a header announces.
struct NetpbmHeader {
    int width = 0;
    int height = 0;
    int channels = 0;
    long maxval = 0;
};

// A header token of P5/P6, skipping white space and comments.
bool nextToken(std::istream& in, std::string& token) {
    // Skips white space and '#' comments up to the end of their line, then gathers characters up
    // to the next white space or '#'; for example "# c\n640 480" yields "640".
    token.clear();
    int c = in.get();
    while (c != EOF && (std::isspace(c) || c == '#')) {
        if (c == '#')
            while (c != EOF && c != '\n')
                c = in.get();
        c = in.get();
    }
    while (c != EOF && !std::isspace(c) && c != '#') {
        token += static_cast<char>(c);
        c = in.get();
    }
    // the single white space after the last token belongs to the header
    return !token.empty() && c != EOF;
}

bool toNumber(const std::string& text, long& value) {
    // More than nine digits is refused, so every accepted value stays below 1e9 and fits both long
    // and the int the header sizes are cast to; signs and spaces are refused too.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stol(text);
    return true;
}

bool readPnmHeader(std::istream& in, int channels, NetpbmHeader& header, std::string& error) {
    std::string token;
    long values[3] = {};
    // Width, height and maxval come in that order; a missing or non-numeric one breaks the header.
    for (long& value : values) {
        if (!nextToken(in, token) || !toNumber(token, value)) {
            error = "broken netpbm header";
            return false;
        }
    }
    header.width = static_cast<int>(values[0]);
    header.height = static_cast<int>(values[1]);
    header.maxval = values[2];
    header.channels = channels;
    return true;
}

int channelsOfTupleType(const std::string& tupleType) {
    if (tupleType == "RGB")
        return 3;
    if (tupleType == "RGB_ALPHA")
        return 4;
    if (tupleType == "GRAYSCALE")
        return 1;
    return 0;
}

bool readPamHeader(std::istream& in, NetpbmHeader& header, std::string& error) {
    long width = 0, height = 0, depth = 0;
    std::string tupleType, line;
    // Each line's first word is its key; unknown keys, comment lines and blank lines are passed
    // over, and a later value for the same key replaces the earlier one.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, value;
        fields >> key;
        if (key == "ENDHDR") {
            const int tupleChannels = channelsOfTupleType(tupleType);
            // TUPLTYPE must be one of the three names and DEPTH must equal its channel count, for
            // example RGB with DEPTH 3; width and height are checked later, in openNetpbm.
            if (tupleChannels == 0 || tupleChannels != depth) {
                error = "PAM images must be RGB, RGB_ALPHA or GRAYSCALE, with a matching DEPTH";
                return false;
            }
            header.width = static_cast<int>(width);
            header.height = static_cast<int>(height);
            header.channels = tupleChannels;
            return true;
        }
        fields >> value;
        bool valid = true;
        if (key == "WIDTH")
            valid = toNumber(value, width);
        else if (key == "HEIGHT")
            valid = toNumber(value, height);
        else if (key == "DEPTH")
            valid = toNumber(value, depth);
        else if (key == "MAXVAL")
            valid = toNumber(value, header.maxval);
        else if (key == "TUPLTYPE")
            tupleType = value;
        // A malformed number ends the loop, and so does running out of lines before ENDHDR; both
        // reach the error below.
        if (!valid)
            break;
    }
    error = "broken PAM header";
    return false;
}

bool readHeader(std::istream& in, NetpbmHeader& header, std::string& error) {
    char magic[3] = {};
    // magic stays zero-terminated after two bytes, so a shorter file gives a shorter kind that
    // matches nothing.
    in.read(magic, 2);
    const std::string kind(magic);
    if (kind == "P7") {
        std::string rest;
        // Discards the rest of the P7 line so the PAM parser starts at the first header line.
        std::getline(in, rest);
        return readPamHeader(in, header, error);
    }
    if (kind == "P6" || kind == "P5")
        return readPnmHeader(in, kind == "P6" ? 3 : 1, header, error);
    error = "not a binary PAM, PPM or PGM file";
    return false;
}

class NetpbmReader : public RowReader {
public:
    NetpbmReader(FILE* file, const NetpbmHeader& header) : file_(file) {
        description_.width = header.width;
        description_.height = header.height;
        description_.channels = header.channels;
        // maxval is already limited to 255 or 65535 here, so anything but 65535 means one byte a
        // sample.
        description_.sampleBytes = header.maxval == deepMaxval ? 2 : 1;
    }

private:
    bool readNextRow(uint8_t* row, int) override {
        const size_t bytes = static_cast<size_t>(description_.rowBytes());
        // A short read at any row means the file ended early; 16-bit rows are turned in place from
        // the file's byte order.
        if (std::fread(row, 1, bytes, file_) == bytes) {
            if (description_.sampleBytes == 2)
                swapSampleOrder(row, row, bytes / 2);
            return true;
        }
        error_ = "the file is truncated: it holds fewer pixels than its header announces";
        return false;
    }

    FILE* file_;
};

class NetpbmWriter : public RowWriter {
public:
    NetpbmWriter(FILE* file, const Image& description)
        : file_(file),
          rowBytes_(static_cast<size_t>(description.rowBytes())),
          deepRow_(description.sampleBytes == 2 ? rowBytes_ : 0) {}

    bool writeText(const std::string& text) { return put(text.data(), text.size()); }
    bool writeRow(const uint8_t* row) override {
        if (deepRow_.empty())
            return put(row, rowBytes_);
        // the file holds 16-bit samples most significant byte first
        swapSampleOrder(row, deepRow_.data(), rowBytes_ / 2);
        return put(deepRow_.data(), rowBytes_);
    }
    bool finish() override { return true; }

private:
    bool put(const void* bytes, size_t size) {
        if (std::fwrite(bytes, 1, size, file_) == size)
            return true;
        error_ = systemError("cannot write");
        return false;
    }

    FILE* file_;
    size_t rowBytes_;
    // a 16-bit row in the file's byte order; empty for 8-bit images
    std::vector<uint8_t> deepRow_;
};

// The header for `format`, or "" with the reason when it cannot hold the image.
std::string headerFor(FileFormat format, const Image& image, std::string& error) {
    std::ostringstream header;
    const long maxval = image.sampleBytes == 2 ? deepMaxval : byteMaxval;
    if (format == FileFormat::pam) {
        // One channel is written as GRAYSCALE, three as RGB, and any other count as RGB_ALPHA.
        const char* tupleType = image.channels == 1 ? "GRAYSCALE" : image.channels == 3 ? "RGB" : "RGB_ALPHA";
        header << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << image.channels
               << "\nMAXVAL " << maxval << "\nTUPLTYPE " << tupleType << "\nENDHDR\n";
    } else if (format == FileFormat::ppm) {
        if (image.channels != 3) {
            error = "a PPM file holds RGB only; write a .png or .pam file to keep the alpha channel";
            return "";
        }
        header << "P6\n" << image.width << " " << image.height << "\n" << maxval << "\n";
    } else {
        if (image.channels != 1) {
            error = "a PGM file holds gray images only; write a .png, .pam or .ppm file";
            return "";
        }
        header << "P5\n" << image.width << " " << image.height << "\n" << maxval << "\n";
    }
    return header.str();
}

}  // namespace

std::unique_ptr<RowReader> openNetpbm(const InputFile& input, std::string& error) {
    // Parses the header from a copy of at most the first 64 KiB; tellg on that copy then gives the
    // header's length, and fseek moves the file to the first pixel.
    std::string bytes(static_cast<size_t>(std::min<uint64_t>(input.bytes, maxHeaderBytes)), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), input.file));
    std::istringstream in(bytes);
    NetpbmHeader header;
    if (!readHeader(in, header, error))
        return nullptr;
    if (header.maxval != byteMaxval && header.maxval != deepMaxval) {
        error = "samples of maxval " + std::to_string(header.maxval) +
                " are not supported: only 8-bit (maxval 255) or 16-bit samples (maxval 65535)";
        return nullptr;
    }
    const int sampleBytes = header.maxval == deepMaxval ? 2 : 1;
    const std::streamoff position = in.tellg();
    // A failed tellg counts the whole file as header, which leaves zero bytes for the pixels
    // passed to the size check.
    const uint64_t headerBytes = position < 0 ? input.bytes : static_cast<uint64_t>(position);
    // The product is taken in 64 bits: 640 × 480 RGB at 16 bits gives 640 * 480 * 3 * 2 =
    // 1,843,200 bytes.
    const uint64_t pixelBytes =
        static_cast<uint64_t>(std::max(header.width, 0)) * std::max(header.height, 0) * header.channels * sampleBytes;
    if (!acceptDeclaredSize(header.width, header.height, pixelBytes, input.bytes - headerBytes, 1, error))
        return nullptr;
    if (std::fseek(input.file, static_cast<long>(headerBytes), SEEK_SET) != 0) {
        error = systemError("cannot read");
        return nullptr;
    }
    return std::make_unique<NetpbmReader>(input.file, header);
}

std::unique_ptr<RowWriter> startNetpbm(FILE* file, FileFormat format, const Image& description, std::string& error) {
    // An empty header means the format cannot hold this image, and headerFor has already set
    // error.
    const std::string header = headerFor(format, description, error);
    if (header.empty())
        return nullptr;
    auto writer = std::make_unique<NetpbmWriter>(file, description);
    // The header goes out before the writer is returned, so the first writeRow lands right after
    // it.
    if (!writer->writeText(header)) {
        error = writer->error();
        return nullptr;
    }
    return writer;
}
