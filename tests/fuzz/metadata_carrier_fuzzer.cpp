// The metadata a file brought in, of any content, carried into each kind of
// file the tool writes and read back from it: the ICC profile, the EXIF block
// and the orientation, on a small image. A writer may refuse with a reason;
// what it writes must read back whole, with its pixels where the format keeps
// them exactly, the orientation the image had, and the profile and EXIF block
// as they were where the format carries them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/ImageReaderFuzzing.h"
#include "tools/glissade/ExifOrientation.h"
#include "tools/glissade/FileFormat.h"

namespace {

// More than one JPEG marker holds.
constexpr size_t largeExifBytes = 70000;

// No orientation said reads as upright.
int shown(int orientation) {
    return orientation == 0 ? 1 : orientation;
}

bool startsWithByteOrder(const std::string& exif) {
    return exif.compare(0, 2, "II") == 0 || exif.compare(0, 2, "MM") == 0;
}

// The input: a header of `headerBytes` (format, width, height, channels,
// depth, whether the EXIF block is made large, the orientation said where
// there is no EXIF block, the profile's length in two bytes), then the
// profile, then the EXIF block.
constexpr size_t headerBytes = 9;
const FileFormat formats[] = {FileFormat::png, FileFormat::jpeg, FileFormat::tiff, FileFormat::pam};

Image imageFrom(const uint8_t* data, size_t size) {
    uint8_t header[headerBytes] = {};
    std::copy_n(data, std::min(size, headerBytes), header);
    Image image;
    image.width = 1 + header[1] % 9;
    image.height = 1 + header[2] % 4;
    const int channels[] = {1, 3, 4};
    image.channels = channels[header[3] % 3];
    image.sampleBytes = 1 + header[4] % 2;
    image.pixels.resize(static_cast<size_t>(image.rowBytes()) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    const char* rest = reinterpret_cast<const char*>(data) + std::min(size, headerBytes);
    const size_t restBytes = size - std::min(size, headerBytes);
    const size_t profileBytes = std::min<size_t>(restBytes, header[7] << 8 | header[8]);
    image.iccProfile.assign(rest, profileBytes);
    image.exif.assign(rest + profileBytes, restBytes - profileBytes);
    if (header[5] % 2 && !image.exif.empty())
        image.exif.resize(largeExifBytes, '\0');
    // as the readers leave it: the orientation is the EXIF block's where there is one
    image.orientation = image.exif.empty() ? header[6] % 9 : exifOrientation(image.exif);
    return image;
}

void checkCarried(FileFormat format, const Image& written, const Image& read) {
    fuzzCheck(shown(read.orientation) == shown(format == FileFormat::pam ? 0 : written.orientation),
              "the orientation carried");
    switch (format) {
    case FileFormat::png:
        // libpng leaves out a profile it finds broken, and an EXIF chunk that
        // does not start with a byte order
        fuzzCheck(read.iccProfile == written.iccProfile || read.iccProfile.empty(), "the profile kept or left out");
        fuzzCheck(written.exif.empty() || read.exif == written.exif ||
                      (!startsWithByteOrder(written.exif) && read.exif.empty()),
                  "the EXIF block kept");
        break;
    case FileFormat::jpeg:
        fuzzCheck(read.iccProfile == written.iccProfile, "the profile kept");
        fuzzCheck(written.exif.size() >= largeExifBytes || read.exif == written.exif ||
                      (written.exif.empty() && read.exif == exifWithOrientation(written.orientation)),
                  "the EXIF block kept");
        break;
    case FileFormat::tiff:
        fuzzCheck(read.iccProfile == written.iccProfile, "the profile kept");
        fuzzCheck(read.exif.empty(), "no EXIF block in a TIFF file");
        break;
    default:
        fuzzCheck(read.iccProfile.empty() && read.exif.empty(), "no metadata in a netpbm file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FileFormat format = formats[size > 0 ? data[0] % 4 : 0];
    const Image image = imageFrom(data, size);

    const MemoryFile file(nullptr, 0, "w+b");
    std::string error;
    WriteSettings settings;
    settings.jpegQuality = 90;
    std::unique_ptr<RowWriter> writer = startFormat(format, file.file(), image, settings, error);
    const bool formatHoldsImage = format != FileFormat::jpeg || (image.channels != 4 && image.sampleBytes == 1);
    fuzzCheck((writer != nullptr) == formatHoldsImage, "a writer refuses only what its format cannot hold");
    if (!writer) {
        fuzzCheck(!error.empty(), "a writer refuses with a reason");
        return 0;
    }
    const size_t rowBytes = static_cast<size_t>(image.rowBytes());
    for (int y = 0; y < image.height; ++y)
        fuzzCheck(writer->writeRow(image.pixels.data() + y * rowBytes), "a row written to a file in memory");
    fuzzCheck(writer->finish(), "the file finished");
    writer.reset();

    std::unique_ptr<RowReader> reader = openKnownFormat(format, format, file.input(), error);
    fuzzCheck(reader != nullptr, "what was written reads back");
    const Image& read = reader->description();
    fuzzCheck(read.width == image.width && read.height == image.height && read.channels == image.channels &&
                  read.sampleBytes == image.sampleBytes,
              "the image's size and samples kept");
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        fuzzCheck(reader->readRow(row.data()), "every row read back");
        fuzzCheck(format == FileFormat::jpeg || std::equal(row.begin(), row.end(), image.pixels.begin() + y * rowBytes),
                  "lossless rows kept");
    }
    checkCarried(format, image, read);
    return 0;
}
