// The packed parameter record: its layout table, checksum, validity and the
// bit primitives that pack values into it. Portable: no Windows header.
#pragma once

#include <cstdint>

// Size of the packed record that presets, the registry and the history hold.
constexpr int parameterBlockSize = 64;
// Room for a block in the context, the history and the last-run copy.
constexpr int blockBufferSize = 256;
// The bit stream of packed values starts after checksum, id and tag.
constexpr int firstValueBit = 48;
// Parameter indices run from 0 to 149; a layout table holds at most that many pairs.
constexpr int maxParameters = 150;
// The index byte that ends a layout table.
constexpr uint8_t layoutEnd = 255;

constexpr uint8_t productBlockId = 20;
constexpr uint8_t productBlockTag = 1;

// Parameter indices of this product, which are also the controls' list positions.
enum ParameterIndex {
    parameterRadius = 0,
    parameterPreview = 1,
    parameterNavigator = 2,
    parameterZoom100 = 3,
    parameterZoom200 = 4,
    parameterDetail = 5,
};

// (parameter index, bit width) pairs in stream order, ended by 255.
extern const uint8_t ParameterLayout[13];

// Where a parameter's value lies in a block's bit stream.
struct ParameterField {
    int position = 0;
    // 0: the layout holds no such parameter
    int width = 0;
};
// The field of parameter `index` in blocks laid out by `layout`.
ParameterField parameterField(const uint8_t* layout, int index);
// Parameter `index`'s value in a block laid out by `layout`; 0 where it has none.
int32_t readParameter(const uint8_t* block, const uint8_t* layout, int index);
// Leaves a block without such a parameter as it is.
void writeParameter(uint8_t* block, const uint8_t* layout, int index, int32_t value);

// The factory block "DEFAULT" as the plug-in carries it.
extern const uint8_t defaultParameterBlock[parameterBlockSize];

bool testBit(uint8_t byte, int n);
void setBit(uint8_t* byte, int n, bool on);
void writeBits(uint8_t* block, int& position, int width, int32_t value);
void readBits(const uint8_t* block, int& position, int width, int32_t& result);

uint32_t checksumBlock(const uint8_t* block, int length);
// Writes the checksum of bytes 4..length-1 into bytes 0..3, little-endian.
void stampChecksum(uint8_t* block, int length);
// Whether the checksum holds and byte 4 carries the product's block id.
bool isValidBlock(const uint8_t* block, uint8_t blockId);
bool blocksEqual(const uint8_t* first, const uint8_t* second, int size);
