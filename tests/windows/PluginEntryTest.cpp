// The entry point of the built plug-in file, called as a host calls it.
#include <cstring>

#include "PluginFixture.h"

namespace {

// Answers the filter's dialog as a user who presses Apply once it shows.
VOID CALLBACK applyWhenTheDialogShows(HWND, UINT, UINT_PTR, DWORD) {
    // The timer runs on this thread while the entry point's dialog loop pumps messages, so OK is
    // posted to the dialog that is open.
    pressOkInShownDialogs();
}

// The plug-in reports that it is done by zeroing the rectangles, so all four sides at zero means
// done.
bool isEmpty(const HostRect& rect) {
    return rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0;
}

TEST_F(PluginTest, SelectorsWithoutWorkAnswerSuccessAndTouchNothing) {
    describeImage(64, 48, 3, filterCaseFlatImageNoSelection, false);
    // A byte copy of the known record fields, compared after every selector to prove none of them
    // wrote to it.
    const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(record),
                                      reinterpret_cast<uint8_t*>(record) + sizeof(FilterRecord));
    // Selectors 6 and -3 are not known to the plug-in, yet they must still answer success.
    for (int16_t selector :
         {int16_t(selectorParameters), int16_t(selectorPrepare), int16_t(selectorFinish), int16_t(6), int16_t(-3)}) {
        EXPECT_EQ(call(selector), resultSuccess) << "selector " << selector;
        EXPECT_EQ(std::memcmp(before.data(), record, sizeof(FilterRecord)), 0) << "selector " << selector;
    }
    // The about selector takes its own record, whose first field is the platform pointer.
    AboutRecord about = {&platform};
    EXPECT_EQ(call(selectorAbout, &about), resultSuccess);
}

TEST_F(PluginTest, StartAsksForTheWholeImageWithTheRightPlanes) {
    describeImage(64, 48, 3, filterCaseEditableTransparencyWithSelection, true);
    ASSERT_EQ(call(selectorStart), resultSuccess);
    // The high plane is expected at 3 although the image was described with 3 planes.
    EXPECT_EQ(record->inHiPlane, 3);
    EXPECT_EQ(record->outHiPlane, 3);
    EXPECT_EQ(record->inRect.bottom, 48);
    EXPECT_EQ(record->inRect.right, 64);
    EXPECT_EQ(record->maskRect.right, 64);
}

TEST_F(PluginTest, StartRefusesGrayImages) {
    describeImage(64, 48, 1, filterCaseFlatImageNoSelection, false);
    // A one-plane image is refused with a bad mode, and the rectangle is left zero.
    EXPECT_EQ(call(selectorStart), resultBadMode);
    EXPECT_TRUE(isEmpty(record->inRect));
}

TEST_F(PluginTest, ContinueWithoutHostBuffersIsOutOfMemory) {
    describeImage(64, 48, 3, filterCaseFlatImageWithSelection, true);
    ASSERT_EQ(call(selectorStart), resultSuccess);
    handOverBuffers();
    // A mask was promised but none is handed over, so the call must fail and leave the rectangles
    // set.
    record->maskData = nullptr;
    EXPECT_EQ(call(selectorContinue), resultMemoryFull);
    EXPECT_FALSE(isEmpty(record->inRect));
}

TEST_F(PluginTest, ContinueAppliesAndEmptiesTheRectangles) {
    describeImage(64, 48, 3, filterCaseFlatImageWithSelection, true);
    ASSERT_EQ(call(selectorStart), resultSuccess);
    handOverBuffers();
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, applyWhenTheDialogShows);
    EXPECT_EQ(call(selectorContinue), resultSuccess);
    // The timer is removed so it cannot answer a dialog in a later test.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(isEmpty(record->inRect));
    EXPECT_TRUE(isEmpty(record->outRect));
    EXPECT_TRUE(isEmpty(record->maskRect));
}

TEST_F(PluginTest, AMissingRecordOrResultDoesNotCrash) {
    intptr_t data = 0;
    // Starting at 0x7FFF makes any write to the result visible.
    int16_t result = 0x7FFF;
    // With no record, both selectors must report memory full instead of crashing.
    entry(selectorContinue, nullptr, &data, &result);
    EXPECT_EQ(result, resultMemoryFull);
    entry(selectorStart, nullptr, &data, &result);
    EXPECT_EQ(result, resultMemoryFull);
    describeImage(64, 48, 3, filterCaseFlatImageNoSelection, false);
    // With no result pointer, start still runs and fills in the rectangle.
    entry(selectorStart, record, &data, nullptr);
    EXPECT_EQ(record->inRect.right, 64);
}

}  // namespace
