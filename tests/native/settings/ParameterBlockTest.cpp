// Checksum, validity, bit primitives and comparison of the packed parameter block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

using Block = std::array<uint8_t, parameterBlockSize>;

Block defaultBlock() {
    Block block;
    std::memcpy(block.data(), defaultParameterBlock, parameterBlockSize);
    return block;
}

PlugInContext productContext() {
    return PlugInContext(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                         parameterBlockSize);
}

TEST(Checksum, FollowsTheRotateXorAddStepsOfTheFactoryBlock) {
    const Block block = defaultBlock();
    // The checksum runs over the first n bytes. Prefixes of 5, 6 and 64 bytes pin its value after
    // successive steps.
    EXPECT_EQ(checksumBlock(block.data(), 5), 0x69u);
    EXPECT_EQ(checksumBlock(block.data(), 6), 0x34856u);
    EXPECT_EQ(checksumBlock(block.data(), 64), 0x054CB539u);
}

TEST(Checksum, IgnoresBytesZeroToThree) {
    // Bytes 0 to 3 hold the stored checksum, so changing them leaves the computed value as it was.
    Block block = defaultBlock();
    block[0] ^= 0xFF;
    block[3] = 0x77;
    EXPECT_EQ(checksumBlock(block.data(), 64), 0x054CB539u);
}

TEST(Checksum, RadiusFortyOneGivesTheRecomputedValue) {
    Block block = defaultBlock();
    // The radius is stored lowest bit first from bit 48, the top bit of byte 6. 0x94 sets bits 48,
    // 51 and 53, that is 1 + 8 + 32 = 41.
    block[6] = 0x94;
    stampChecksum(block.data(), parameterBlockSize);
    EXPECT_EQ(checksumBlock(block.data(), 64), 0x054CF539u);
    // The stamp writes the checksum lowest byte first into bytes 0 to 3: 0x054CF539 becomes 39,
    // F5, 4C, 05.
    EXPECT_EQ(block[0], 0x39);
    EXPECT_EQ(block[1], 0xF5);
    EXPECT_EQ(block[2], 0x4C);
    EXPECT_EQ(block[3], 0x05);
}

TEST(Validity, AcceptsTheFactoryBlockAndAnyTag) {
    const PlugInContext context = productContext();
    Block block = defaultBlock();
    EXPECT_TRUE(isValidBlock(context, block.data()));
    // the tag byte is written but never checked
    block[5] = 7;
    stampChecksum(block.data(), parameterBlockSize);
    EXPECT_TRUE(isValidBlock(context, block.data()));
}

TEST(Validity, RefusesAForeignIdEvenWithACorrectChecksum) {
    const PlugInContext context = productContext();
    Block block = defaultBlock();
    // Byte 4 holds the block id, which is checked even when the checksum matches. Byte 5, the tag,
    // is not checked.
    block[4] = 21;
    stampChecksum(block.data(), parameterBlockSize);
    EXPECT_FALSE(isValidBlock(context, block.data()));
}

TEST(Validity, AnySingleChangedByteWithoutANewChecksumIsRefused) {
    const PlugInContext context = productContext();
    // A flip anywhere, the checksum bytes included, leaves the stored and computed checksums
    // apart.
    for (int i = 0; i < parameterBlockSize; ++i) {
        Block block = defaultBlock();
        block[i] ^= 0x01;
        EXPECT_FALSE(isValidBlock(context, block.data())) << "byte " << i;
    }
}

TEST(BitPrimitives, MostSignificantBitComesFirstInAByte) {
    // Bit 0 is the byte's top bit (0x80), so bit 2 is 0x20.
    EXPECT_TRUE(testBit(0x80, 0));
    EXPECT_FALSE(testBit(0x80, 1));
    EXPECT_TRUE(testBit(0x01, 7));
    uint8_t byte = 0;
    setBit(&byte, 2, true);
    EXPECT_EQ(byte, 0x20);
    setBit(&byte, 2, false);
    EXPECT_EQ(byte, 0x00);
}

TEST(BitPrimitives, WriteThenReadRoundTripsAcrossByteBoundaries) {
    struct Case {
        int start;
        int width;
        int32_t value;
    };
    // The cases cross byte boundaries, such as 18 bits from bit 57 and 7 bits from bit 79. The
    // position passed in is advanced by the width.
    const Case cases[] = {{48, 7, 40}, {55, 2, 2}, {57, 18, 1026}, {79, 7, 127}, {3, 18, 0x3FFFF}, {60, 1, 1}};
    for (const Case& c : cases) {
        Block block{};
        int position = c.start;
        writeBits(block.data(), position, c.width, c.value);
        EXPECT_EQ(position, c.start + c.width);
        int32_t read = -1;
        position = c.start;
        readBits(block.data(), position, c.width, read);
        EXPECT_EQ(read, c.value) << "start " << c.start << " width " << c.width;
    }
}

TEST(BitPrimitives, OnlyTheLowBitsOfAValueAreStored) {
    Block block{};
    int position = 48;
    // 128 needs 8 bits, and its low 7 are all zero, so bits 48 to 54 stay clear.
    writeBits(block.data(), position, 7, 128);
    EXPECT_EQ(block[6], 0x00);
    position = 48;
    // 127 sets bits 48 to 54, giving 0xFE, while bit 55, which belongs to the next field, stays 0.
    writeBits(block.data(), position, 7, 127);
    EXPECT_EQ(block[6], 0xFE);
    // nothing outside the field is touched
    EXPECT_EQ(block[5], 0x00);
    EXPECT_EQ(block[7], 0x00);
}

TEST(ParameterFields, FollowEachOtherInTheLayoutsOrder) {
    struct Case {
        int index;
        int position;
        int width;
        int32_t factoryValue;
    };
    // Each field starts where the previous one ends: 48+7=55, 55+2=57, 57+18=75, 75+2=77 and
    // 77+2=79.
    const Case cases[] = {
        {parameterRadius, 48, 7, 40}, {parameterPreview, 55, 2, 2}, {parameterNavigator, 57, 18, 1026},
        {parameterZoom100, 75, 2, 2}, {parameterZoom200, 77, 2, 0}, {parameterDetail, 79, 7, 0},
    };
    const Block factory = defaultBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index));
        const ParameterField field = parameterField(ParameterLayout, c.index);
        EXPECT_EQ(field.position, c.position);
        EXPECT_EQ(field.width, c.width);
        EXPECT_EQ(readParameter(factory.data(), ParameterLayout, c.index), c.factoryValue);
    }
}

TEST(ParameterFields, AWrittenValueTakesItsOwnBitsOnly) {
    Block block{};
    writeParameter(block.data(), ParameterLayout, parameterDetail, 127);
    Block expected{};
    // Detail's 7 bits start at bit 79, the last bit of byte 9 (0x01), and run through the top six
    // bits of byte 10 (0xFC).
    expected[9] = 0x01;
    expected[10] = 0xFC;
    EXPECT_EQ(block, expected);
    writeParameter(block.data(), ParameterLayout, parameterRadius, 1);
    // Radius 1 sets only its lowest bit, which is stored first, at bit 48, so byte 6 becomes 0x80.
    expected[6] = 0x80;
    EXPECT_EQ(block, expected);
    EXPECT_EQ(readParameter(block.data(), ParameterLayout, parameterRadius), 1);
    EXPECT_EQ(readParameter(block.data(), ParameterLayout, parameterDetail), 127);
}

TEST(ParameterFields, AParameterTheLayoutLacksHasNoBits) {
    // The index just past the last parameter has no field. It reads as 0 even from an all-ones
    // block, and writing it changes no byte.
    const int missing = parameterDetail + 1;
    EXPECT_EQ(parameterField(ParameterLayout, missing).width, 0);
    Block block;
    block.fill(0xFF);
    EXPECT_EQ(readParameter(block.data(), ParameterLayout, missing), 0);
    writeParameter(block.data(), ParameterLayout, missing, 0);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](uint8_t byte) { return byte == 0xFF; }));
}

TEST(BlocksEqual, ComparesFromByteSixOn) {
    Block first = defaultBlock();
    Block second = defaultBlock();
    // Bytes 0 to 5 hold the checksum, id and tag, which the comparison skips, so inverting them
    // still compares equal.
    for (int i = 0; i < 6; ++i)
        second[i] = static_cast<uint8_t>(~second[i]);
    EXPECT_TRUE(blocksEqual(first.data(), second.data(), parameterBlockSize));
    second[63] = 1;
    EXPECT_FALSE(blocksEqual(first.data(), second.data(), parameterBlockSize));
    // a size of six or less compares nothing
    first[6] = 0;
    EXPECT_TRUE(blocksEqual(first.data(), second.data(), 6));
    EXPECT_TRUE(blocksEqual(first.data(), second.data(), 0));
}

TEST(Layout, IsTheProductsThirteenByteTable) {
    const uint8_t expected[13] = {0x00, 0x07, 0x01, 0x02, 0x02, 0x12, 0x03, 0x02, 0x04, 0x02, 0x05, 0x07, 0xFF};
    EXPECT_EQ(std::memcmp(ParameterLayout, expected, sizeof expected), 0);
}

}  // namespace
