/*
 * Packs parameter values into a bit stream that starts after six header bytes: a four-byte
 * checksum, the id and the tag. A layout table of (index, width) pairs fixes each field;
 * parameterField sums the widths ahead of an index to find its bit position, and readParameter and
 * writeParameter move the bits through readBits and writeBits. The checksum covers bytes 4 onward
 * and is stamped little-endian into bytes 0 to 3; validity also asks for the product's id in byte
 * 4.
 */
#include "ParameterBlock.h"

// With these widths, radius takes bits 48 to 54, preview 55 to 56, navigator 57 to 74, zoom100 75
// to 76, zoom200 77 to 78 and detail 79 to 85: 38 bits in all.
const uint8_t ParameterLayout[13] = {
    parameterRadius,  7, parameterPreview, 2, parameterNavigator, 18, parameterZoom100, 2,
    parameterZoom200, 2, parameterDetail,  7, layoutEnd,
};

ParameterField parameterField(const uint8_t* layout, int index) {
    int position = firstValueBit;
    // An index the table lacks yields width 0, so a read gives 0 and a write changes nothing.
    for (int pair = 0; pair < maxParameters && layout[2 * pair] != layoutEnd; ++pair) {
        const int width = layout[2 * pair + 1];
        if (layout[2 * pair] == index)
            return {position, width};
        position += width;
    }
    return {};
}

const uint8_t defaultParameterBlock[parameterBlockSize] = {
    0x39, 0xB5, 0x4C, 0x05, 0x14, 0x01, 0x14, 0xA0, 0x10, 0x08,
};

// Within a byte the most significant bit comes first.
bool testBit(uint8_t byte, int n) {
    // Bit 0 is the mask 0x80 and bit 7 is 0x01.
    return (byte & (0x80 >> n)) != 0;
}

void setBit(uint8_t* byte, int n, bool on) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> n);
    *byte = on ? static_cast<uint8_t>(*byte | mask) : static_cast<uint8_t>(*byte & ~mask);
}

// Values go in least significant bit first; only the low width bits are kept.
void writeBits(uint8_t* block, int& position, int width, int32_t value) {
    for (int k = 0; k < width; ++k) {
        // Writing 5 with width 3 at position 48 sets bits 48, 49 and 50 to 1, 0 and 1: the top
        // three bits of byte 6 become 101.
        setBit(&block[position / 8], position % 8, (value & 1) != 0);
        ++position;
        value >>= 1;
    }
}

void readBits(const uint8_t* block, int& position, int width, int32_t& result) {
    uint32_t bits = 0;
    for (int k = 0; k < width; ++k) {
        if (testBit(block[position / 8], position % 8))
            bits |= 1u << k;
        ++position;
    }
    // The field is taken as unsigned, so no width sign-extends: a 7-bit field of all ones reads
    // 127.
    result = static_cast<int32_t>(bits);
}

int32_t readParameter(const uint8_t* block, const uint8_t* layout, int index) {
    const ParameterField field = parameterField(layout, index);
    int position = field.position;
    int32_t value = 0;
    readBits(block, position, field.width, value);
    return value;
}

void writeParameter(uint8_t* block, const uint8_t* layout, int index, int32_t value) {
    const ParameterField field = parameterField(layout, index);
    int position = field.position;
    writeBits(block, position, field.width, value);
}

uint32_t checksumBlock(const uint8_t* block, int length) {
    uint32_t sum = 0;
    // Bytes 0 to 3 are skipped because they hold the checksum itself.
    for (int i = 4; i < length; ++i) {
        // eleven rotate steps that drop the old top bit and feed bit 30 back in
        for (int step = 0; step < 11; ++step)
            sum = (sum << 1) | ((sum >> 30) & 1u);
        sum ^= 0x55u;
        sum += block[i];
    }
    return sum;
}

void stampChecksum(uint8_t* block, int length) {
    const uint32_t sum = checksumBlock(block, length);
    // Byte 0 takes the low eight bits of the sum.
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<uint8_t>(sum >> (8 * i));
}

bool isValidBlock(const uint8_t* block, uint8_t blockId) {
    const uint32_t stored = static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                            static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
    // The sum always spans parameterBlockSize bytes, whatever length was stamped; the tag in byte
    // 5 is not checked.
    return checksumBlock(block, parameterBlockSize) == stored && block[4] == blockId;
}

// Checksum, id and tag never take part in the comparison.
bool blocksEqual(const uint8_t* first, const uint8_t* second, int size) {
    // Starting at byte 6 skips the checksum, id and tag bytes.
    for (int i = 6; i < size; ++i) {
        if (first[i] != second[i])
            return false;
    }
    return true;
}
