// Undo and redo through the ring of settings snapshots.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

class SettingsHistory : public ::testing::Test {
protected:
    void SetUp() override {
        // The context's block holds the factory settings before the job is built on that context.
        std::memcpy(context.block, defaultParameterBlock, parameterBlockSize);
        job = std::make_unique<FilterJob>(&context);
    }

    // What a completed preview run with this radius records.
    void showRadius(int radius) {
        // The radius is written as 7 bits at firstValueBit. The checksum is then restamped so the
        // block stays valid, and the block is appended as a history snapshot.
        int position = firstValueBit;
        writeBits(context.block, position, 7, radius);
        stampChecksum(context.block, parameterBlockSize);
        job->appendHistory();
    }

    int shownRadius() {
        // -1 is written first so the value read back surely comes from syncParameters and not from
        // an earlier call.
        job->parameterValues[0] = -1;
        job->syncParameters(false);
        return job->parameterValues[0];
    }

    PlugInContext context{nullptr,         productRegistryKey, productBlockId,
                          productBlockTag, ParameterLayout,    parameterBlockSize};
    std::unique_ptr<FilterJob> job;
};

// Three snapshots make slots 1 to 3. Two undos reach slot 1 (radius 40) and mark the engine as
// restoring, and a redo reaches slot 2. A new snapshot then overwrites slot 3 with 70, so a later
// redo has nothing further to go to.
TEST_F(SettingsHistory, UndoRedoAndANewMoveThatGivesUpTheRedo) {
    showRadius(40);
    showRadius(50);
    showRadius(60);
    EXPECT_EQ(job->historyNewest, 3);

    ASSERT_TRUE(job->undoSettings());
    ASSERT_TRUE(job->undoSettings());
    EXPECT_EQ(job->historyPosition, 1);
    EXPECT_EQ(shownRadius(), 40);
    EXPECT_EQ(job->engine.historyRestoring, 1);

    ASSERT_TRUE(job->redoSettings());
    EXPECT_EQ(job->historyPosition, 2);
    EXPECT_EQ(shownRadius(), 50);

    showRadius(70);
    EXPECT_EQ(job->historyPosition, 3);
    EXPECT_EQ(job->historyNewest, 3);
    job->redoSettings();
    EXPECT_EQ(job->historyPosition, 3);
    EXPECT_EQ(shownRadius(), 70);
}

// At either end of the history, undo and redo stay put: position 1 after extra undos and position
// 2 after extra redos.
TEST_F(SettingsHistory, TheEndsOfTheHistoryShowTheSameSnapshotAgain) {
    showRadius(40);
    showRadius(50);
    job->undoSettings();
    job->undoSettings();
    EXPECT_EQ(job->historyPosition, 1);
    EXPECT_EQ(shownRadius(), 40);
    job->redoSettings();
    job->redoSettings();
    job->redoSettings();
    EXPECT_EQ(job->historyPosition, 2);
    EXPECT_EQ(shownRadius(), 50);
}

// With no snapshot, undo and redo both return false, leave the block byte-identical, keep position
// 0 and set no restoring flag.
TEST_F(SettingsHistory, NothingIsRestoredBeforeTheFirstSnapshot) {
    uint8_t before[blockBufferSize];
    std::memcpy(before, context.block, sizeof before);
    EXPECT_FALSE(job->undoSettings());
    EXPECT_FALSE(job->redoSettings());
    EXPECT_EQ(std::memcmp(before, context.block, sizeof before), 0);
    EXPECT_EQ(job->historyPosition, 0);
    EXPECT_EQ(job->engine.historyRestoring, 0);
}

// A snapshot's radius is its number modulo 128, so it fits 7 bits. Snapshots 200 onward reuse
// slots from 50, so snapshot 200 plus k lands in slot 50 plus k, and the 250th sits in slot 100.
TEST_F(SettingsHistory, AfterTwoHundredFiftySnapshotsTheRingHasWrappedToOneHundred) {
    for (int snapshot = 1; snapshot <= 250; ++snapshot)
        showRadius(snapshot % 128);
    EXPECT_EQ(job->historyNewest, 100);
    EXPECT_EQ(job->historyPosition, 100);
    // slots 1 to 49 keep the first 49 snapshots
    for (int slot = 1; slot < 50; ++slot) {
        int position = firstValueBit;
        int32_t radius = -1;
        readBits(job->history[slot], position, 7, radius);
        ASSERT_EQ(radius, slot) << "slot " << slot;
    }
    // the 199th snapshot went to slot 199, the 200th to slot 50
    int position = firstValueBit;
    int32_t radius = -1;
    readBits(job->history[50], position, 7, radius);
    EXPECT_EQ(radius, 200 % 128);
}

// After 200 snapshots the newest sits in slot 50. Undo from there goes to slot 49, not to slot 199
// where the 199th snapshot lies.
TEST_F(SettingsHistory, UndoFromTheWrapSlotContinuesWithSlotFortyNine) {
    for (int snapshot = 1; snapshot <= 200; ++snapshot)
        showRadius(snapshot % 128);
    ASSERT_EQ(job->historyPosition, 50);
    job->undoSettings();
    EXPECT_EQ(job->historyPosition, 49);
    EXPECT_EQ(shownRadius(), 49);
}

}  // namespace
