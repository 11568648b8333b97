#include "ExifOrientation.h"

#include <libexif/exif-data.h>

#include <climits>
#include <cstdint>
#include <memory>

namespace {

constexpr uint16_t orientationTag = 0x0112;
constexpr uint16_t shortType = 3;
// what libexif looks for in front of the TIFF header
const char exifStart[] = "Exif\0\0";
constexpr size_t exifStartBytes = 6;

struct ExifDataFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

void appendBigEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i)
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

int exifOrientation(const std::string& exif) {
    if (exif.size() > UINT_MAX - exifStartBytes)
        return 0;
    const std::unique_ptr<ExifData, ExifDataFree> data(exif_data_new());
    if (!data)
        return 0;
    // read the block as it is: libexif's fixing up would add the entries it
    // lacks, a made-up orientation among them
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    const std::string block = std::string(exifStart, exifStartBytes) + exif;
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.data()),
                        static_cast<unsigned int>(block.size()));
    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], static_cast<ExifTag>(orientationTag));
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data || entry->size < 2)
        return 0;
    const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 0;
}

std::string exifWithOrientation(int orientation) {
    // big-endian header, the first directory right after it, one entry
    std::string exif = "MM";
    appendBigEndian(exif, 42, 2);
    appendBigEndian(exif, 8, 4);
    appendBigEndian(exif, 1, 2);
    appendBigEndian(exif, orientationTag, 2);
    appendBigEndian(exif, shortType, 2);
    appendBigEndian(exif, 1, 4);
    appendBigEndian(exif, static_cast<uint32_t>(orientation), 2);
    appendBigEndian(exif, 0, 2);
    appendBigEndian(exif, 0, 4);
    return exif;
}
