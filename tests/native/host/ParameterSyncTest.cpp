// Moving settings between controls, unpacked values and the packed block.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/DialogLink.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

// Stands in for an open dialog: control values by list position.
struct FakeControls : DialogLink {
    // An index missing from values reads as a failed control, which the job packs as zero.
    bool readControl(int index, int32_t& value) override {
        auto found = values.find(index);
        if (found == values.end())
            return false;
        value = found->second;
        return true;
    }
    // Records each pushed value by index, so a test can compare the whole map at once.
    void writeControl(int index, int32_t value) override { pushed[index] = value; }
    bool showsPreview() const override { return false; }
    int16_t runPreview(FilterJob&) override { return 0; }
    void placeRegion(FilterJob&) override {}

    std::map<int, int32_t> values;
    std::map<int, int32_t> pushed;
};

class ParameterSync : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing the block and setting the id at byte 4 before the job is built gives every test
        // the same starting block.
        std::memset(context.block, 0, sizeof context.block);
        context.block[4] = productBlockId;
        job = std::make_unique<FilterJob>(&context);
    }

    void attachControls() { context.dialog = &controls; }

    PlugInContext context{nullptr,         productRegistryKey, productBlockId,
                          productBlockTag, ParameterLayout,    parameterBlockSize};
    FakeControls controls;
    std::unique_ptr<FilterJob> job;
};

TEST_F(ParameterSync, PackingTheDefaultValuesGivesTheFactoryBlock) {
    // These control values equal the factory settings, so packing them rebuilds
    // defaultParameterBlock byte for byte.
    controls.values = {{0, 40}, {1, 2}, {2, 1026}, {3, 2}, {4, 0}, {5, 0}};
    attachControls();
    job->syncParameters(true);
    EXPECT_EQ(std::memcmp(context.block, defaultParameterBlock, parameterBlockSize), 0);
    EXPECT_EQ(job->parameterValues[2], 1026);
}

TEST_F(ParameterSync, PackingKeepsTheIdAndStampsTheTag) {
    controls.values = {{0, 127}, {1, 2}, {2, 1026}, {3, 2}};
    // Byte 4 holds the id and is kept even when it differs from productBlockId; byte 5 is zeroed
    // here so that the stamped tag shows.
    context.block[4] = 99;
    context.block[5] = 0;
    attachControls();
    job->syncParameters(true);
    EXPECT_EQ(context.block[4], 99);
    EXPECT_EQ(context.block[5], productBlockTag);
    EXPECT_EQ(context.block[6], 0xFE);
    // Bytes 0 to 3 hold the block's checksum, least significant byte first.
    EXPECT_EQ(checksumBlock(context.block, parameterBlockSize),
              static_cast<uint32_t>(context.block[0] | context.block[1] << 8 | context.block[2] << 16 |
                                    context.block[3] << 24));
}

TEST_F(ParameterSync, AControlWithoutAValuePacksZero) {
    controls.values = {{0, 40}};
    attachControls();
    // Only control 0 has a value, so the earlier 2 in parameter 3 is overwritten with 0.
    job->parameterValues[3] = 2;
    job->syncParameters(true);
    EXPECT_EQ(job->parameterValues[3], 0);
}

TEST_F(ParameterSync, UnpackingReadsEveryParameterOfTheFactoryBlock) {
    std::memcpy(context.block, defaultParameterBlock, parameterBlockSize);
    job->syncParameters(false);
    const int32_t expected[6] = {40, 2, 1026, 2, 0, 0};
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(job->parameterValues[index], expected[index]) << "parameter " << index;
    // the navigator value holds frame x in bits 0-8 and frame y in bits 9-17
    EXPECT_EQ(job->parameterValues[2] & 0x1FF, 2);
    // 1026 = 2 + (2 << 9): frame x 2 sits in the low nine bits and frame y 2 above them.
    EXPECT_EQ(job->parameterValues[2] >> 9, 2);
}

TEST_F(ParameterSync, WithoutAFrameEvenPackingUnpacks) {
    std::memcpy(context.block, defaultParameterBlock, parameterBlockSize);
    // No dialog is attached, so syncParameters(true) unpacks: the value comes from the block and
    // the block stays the factory one.
    job->syncParameters(true);
    EXPECT_EQ(job->parameterValues[0], 40);
    EXPECT_EQ(std::memcmp(context.block, defaultParameterBlock, parameterBlockSize), 0);
}

TEST_F(ParameterSync, AnAbsentLayoutLeavesValuesUnchanged) {
    // Without a layout there is nothing to map, so syncParameters reads nothing into the values.
    context.layout = nullptr;
    std::memcpy(context.block, defaultParameterBlock, parameterBlockSize);
    job->parameterValues[0] = 77;
    job->syncParameters(false);
    EXPECT_EQ(job->parameterValues[0], 77);
}

TEST_F(ParameterSync, PushGivesEachLayoutControlItsValue) {
    attachControls();
    for (int index = 0; index < 6; ++index)
        job->parameterValues[index] = 10 + index;
    // Index 6 lies past the layout's six controls, so its 99 is never pushed.
    job->parameterValues[6] = 99;
    job->pushParametersToControls();
    const std::map<int, int32_t> expected = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}};
    EXPECT_EQ(controls.pushed, expected);
}

TEST_F(ParameterSync, PushWithoutAFrameDoesNothing) {
    // No dialog is attached, so there is nowhere to push and pushed stays empty.
    job->parameterValues[0] = 10;
    job->pushParametersToControls();
    EXPECT_TRUE(controls.pushed.empty());
}

}  // namespace
