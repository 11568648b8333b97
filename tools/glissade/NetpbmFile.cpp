#include "NetpbmFile.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// The sizes and sample layout a header announces.
struct NetpbmHeader {
    int width = 0;
    int height = 0;
    int channels = 0;
    long maxval = 0;
};

// A header token of P5/P6, skipping white space and comments.
bool nextToken(std::istream& in, std::string& token) {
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
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, value;
        fields >> key;
        if (key == "ENDHDR") {
            const int tupleChannels = channelsOfTupleType(tupleType);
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
        if (!valid)
            break;
    }
    error = "broken PAM header";
    return false;
}

bool readHeader(std::istream& in, NetpbmHeader& header, std::string& error) {
    char magic[3] = {};
    in.read(magic, 2);
    const std::string kind(magic);
    if (kind == "P7") {
        std::string rest;
        std::getline(in, rest);
        return readPamHeader(in, header, error);
    }
    if (kind == "P6" || kind == "P5")
        return readPnmHeader(in, kind == "P6" ? 3 : 1, header, error);
    error = "not a binary PAM, PPM or PGM file";
    return false;
}

bool writeFile(const std::string& path, const std::string& header, const Image& image, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << header;
    out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

bool readNetpbm(const std::string& path, Image& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    NetpbmHeader header;
    if (!readHeader(in, header, error))
        return false;
    if (header.maxval != 255) {
        error = "only 8-bit samples (maxval 255) are supported";
        return false;
    }
    if (!allocateImage(image, header.width, header.height, header.channels, error))
        return false;
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    if (in.gcount() != static_cast<std::streamsize>(image.pixels.size())) {
        error = "the file is truncated: it holds fewer pixels than its header announces";
        return false;
    }
    return true;
}

bool writePam(const std::string& path, const Image& image, std::string& error) {
    const char* tupleType = image.channels == 1 ? "GRAYSCALE" : image.channels == 3 ? "RGB" : "RGB_ALPHA";
    std::ostringstream header;
    header << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << image.channels
           << "\nMAXVAL 255\nTUPLTYPE " << tupleType << "\nENDHDR\n";
    return writeFile(path, header.str(), image, error);
}

bool writePpm(const std::string& path, const Image& image, std::string& error) {
    if (image.channels != 3) {
        error = "a PPM file holds RGB only; write a .png or .pam file to keep the alpha channel";
        return false;
    }
    std::ostringstream header;
    header << "P6\n" << image.width << " " << image.height << "\n255\n";
    return writeFile(path, header.str(), image, error);
}
