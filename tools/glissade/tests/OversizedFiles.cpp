/*
 * Builds small files in each read format whose headers declare a side x side image but hold far
 * less pixel data than that needs, and writes them into a scratch folder. bigEndian and
 * littleEndian pack integers into byte strings, which the PNG, TIFF and JPEG builders join into
 * headers. writeOversizedFiles calls each builder and pairs every path with the word the tool's
 * refusal is expected to contain.
 */
#include "OversizedFiles.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "ImageFile.h"

namespace {

using namespace std::string_literals;

// Every file declares this width and height, and 32767 still fits the two-byte size fields written
// into the JPEG.
constexpr uint32_t side = 32767;

// Most significant byte first, keeping only the low `bytes` bytes: bigEndian(32767, 2) gives 0x7F
// 0xFF.
std::string bigEndian(uint32_t value, int bytes) {
    std::string text;
    for (int i = bytes - 1; i >= 0; --i)
        text += static_cast<char>(value >> (8 * i) & 0xFF);
    return text;
}

// Least significant byte first: littleEndian(8, 4) gives 08 00 00 00.
std::string littleEndian(uint32_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>(value >> (8 * i) & 0xFF);
    return text;
}

// The length counts only the data, while the CRC covers the type and the data together.
std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return bigEndian(static_cast<uint32_t>(data.size()), 4) + body + bigEndian(static_cast<uint32_t>(crc), 4);
}

// A header and a few bytes of real compressed rows.
std::string oversizedPng() {
    const std::string header = bigEndian(side, 4) + bigEndian(side, 4) + "\x08\x02\x00\x00\x00"s;
    // These zeros compress to a real, decodable stream that falls far short of the rows the header
    // declares.
    const std::string zeros(4096, '\0');
    std::string packed(compressBound(zeros.size()), '\0');
    uLongf packedBytes = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedBytes, reinterpret_cast<const Bytef*>(zeros.data()),
             zeros.size());
    // compress lowers packedBytes to the number of bytes it actually used.
    packed.resize(packedBytes);
    return "\x89PNG\r\n\x1a\n"s + pngChunk("IHDR", header) + pngChunk("IDAT", packed) + pngChunk("IEND", "");
}

// A TIFF directory entry of one value.
std::string tiffEntry(uint16_t tag, uint16_t type, uint32_t value) {
    // Two-byte values are padded with zeros to fill the four-byte value slot, so every entry is 12
    // bytes.
    const int valueBytes = type == 3 ? 2 : 4;
    return littleEndian(tag, 2) + littleEndian(type, 2) + littleEndian(1, 4) + littleEndian(value, valueBytes) +
           std::string(4 - valueBytes, '\0');
}

// One strip of 100 stored bytes for the whole image.
std::string oversizedTiff(uint16_t compression) {
    constexpr uint16_t shortType = 3, longType = 4;
    const uint32_t directoryEntries = 10;
    // The header takes 8 bytes, the entry count 2, the ten entries 120 and the next-directory
    // offset 4, so the single strip starts at byte 134.
    const uint32_t stripOffset = 8 + 2 + directoryEntries * 12 + 4;
    std::string tiff = "II*\0"s + littleEndian(8, 4) + littleEndian(directoryEntries, 2);
    tiff += tiffEntry(256, longType, side) + tiffEntry(257, longType, side) + tiffEntry(258, shortType, 8) +
            tiffEntry(259, shortType, compression) + tiffEntry(262, shortType, 2) +
            tiffEntry(273, longType, stripOffset) + tiffEntry(277, shortType, 3) + tiffEntry(278, longType, side) +
            tiffEntry(279, longType, 100) + tiffEntry(284, shortType, 1);
    // The trailing zero offset is the 4 counted in stripOffset, so the 100 stored bytes begin
    // exactly at byte 134.
    return tiff + littleEndian(0, 4) + std::string(100, '\x55');
}

// A real 16 x 16 JPEG whose frame header is made to say 32767 x 32767.
std::string oversizedJpeg(const ScratchFolder& scratch) {
    std::string error;
    // The program's own writer makes the small JPEG, which is then read back whole as bytes.
    writeImage(scratch.file("small.jpg"), noiseImage(16, 16, 3, 1), error);
    std::ifstream in(scratch.file("small.jpg"), std::ios::binary);
    std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t frame = jpeg.find("\xFF\xC0");
    // The four bytes five past the marker get side twice; if no marker is found, the small JPEG is
    // returned unchanged.
    if (frame != std::string::npos)
        jpeg.replace(frame + 5, 4, bigEndian(side, 2) + bigEndian(side, 2));
    return jpeg;
}

}  // namespace

std::vector<OversizedFile> writeOversizedFiles(const ScratchFolder& scratch) {
    // Shared tail of the PAM header; the three bytes "abc" after it are all the pixel data either
    // Netpbm file holds.
    const std::string netpbmEnd = "\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    return {
        {scratch.writeBytes("big.pam", "P7\nWIDTH 32767\nHEIGHT 32767\nDEPTH 3" + netpbmEnd + "abc"), "truncated"},
        {scratch.writeBytes("big.ppm", "P6\n32767 32767\n255\nabc"), "truncated"},
        {scratch.writeBytes("big.png", oversizedPng()), "truncated"},
        {scratch.writeBytes("big.tif", oversizedTiff(1)), "truncated"},
        {scratch.writeBytes("big-deflate.tif", oversizedTiff(8)), "truncated"},
        {scratch.writeBytes("big.jpg", oversizedJpeg(scratch)), "truncated"},
    };
}
