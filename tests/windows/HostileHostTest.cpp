// The built plug-in file against hosts that hand over something other than
// what it asked for: it must refuse with a result code, never read or write
// outside the buffers, and leave the image as it was.
#include <algorithm>
#include <vector>

#include "PluginFixture.h"

namespace {

constexpr size_t guardBytes = 4096;
constexpr uint8_t guardValue = 0xA5;

// A host buffer with guard bytes on both sides. The plug-in is told only of
// the middle; a read past it finds the guards, a write past it spoils them.
class GuardedBuffer {
public:
    GuardedBuffer(size_t size, uint8_t fill) : bytes(size + 2 * guardBytes, guardValue), size(size) {
        std::fill(bytes.begin() + guardBytes, bytes.end() - guardBytes, fill);
    }
    uint8_t* data() { return bytes.data() + guardBytes; }
    bool guardsIntact() const {
        for (size_t i = 0; i < guardBytes; ++i)
            if (bytes[i] != guardValue || bytes[guardBytes + size + i] != guardValue)
                return false;
        return true;
    }
    bool allEqual(uint8_t value) const {
        for (size_t i = 0; i < size; ++i)
            if (bytes[guardBytes + i] != value)
                return false;
        return true;
    }

private:
    std::vector<uint8_t> bytes;
    size_t size;
};

// Whatever dialog shows (the filter's or a message box) gets OK, so a case
// that wrongly opens one cannot hang the run.
int dialogsAnswered = 0;
VOID CALLBACK answerAnyDialog(HWND, UINT, UINT_PTR, DWORD) {
    ++dialogsAnswered;
    pressOkInShownDialogs();
}

constexpr uint8_t inputFill = 90;
constexpr uint8_t outputFill = 0x33;
constexpr uint8_t maskFill = 255;

// The buffers a host hands over for an image `width` pixels wide, each of
// `rows` rows, every row `padding` pixels longer than the image.
struct HostBuffers {
    HostBuffers(int width, int rows, int planes, bool withMask, int padding = 0)
        : rowBytes((width + padding) * planes),
          maskRowBytes(width + padding),
          input(static_cast<size_t>(rowBytes) * rows, inputFill),
          output(static_cast<size_t>(rowBytes) * rows, outputFill),
          mask(static_cast<size_t>(maskRowBytes) * rows, maskFill),
          withMask(withMask) {}
    void handTo(FilterRecord& record) {
        record.inData = input.data();
        record.outData = output.data();
        record.inRowBytes = record.outRowBytes = rowBytes;
        if (withMask) {
            record.maskData = mask.data();
            record.maskRowBytes = maskRowBytes;
        }
    }
    bool guardsIntact() const { return input.guardsIntact() && output.guardsIntact() && mask.guardsIntact(); }
    int rowBytes;
    int maskRowBytes;
    GuardedBuffer input, output, mask;
    bool withMask;
};

class HostileHost : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        dialogsAnswered = 0;
    }
    // Start as asked, then let the case change what the host hands over.
    int16_t startThenContinue(HostBuffers& buffers, void (*change)(FilterRecord&)) {
        EXPECT_EQ(call(selectorStart), resultSuccess);
        buffers.handTo(*record);
        change(*record);
        const UINT_PTR timer = SetTimer(nullptr, 0, 300, answerAnyDialog);
        const int16_t result = call(selectorContinue);
        KillTimer(nullptr, timer);
        return result;
    }
};

TEST_F(HostileHost, RefusesWhatDoesNotMatchTheRequestAndTouchesNothing) {
    struct Case {
        const char* name;
        int bufferRows;  // the rows the host's buffers really hold
        bool withMask;
        void (*change)(FilterRecord&);
    };
    const Case cases[] = {
        {"fewer rows in every rectangle", 20, true,
         [](FilterRecord& r) { r.inRect.bottom = r.outRect.bottom = r.maskRect.bottom = 20; }},
        {"fewer input rows", 20, false, [](FilterRecord& r) { r.inRect.bottom = 20; }},
        {"fewer output rows", 20, false, [](FilterRecord& r) { r.outRect.bottom = 20; }},
        {"fewer mask rows", 20, true, [](FilterRecord& r) { r.maskRect.bottom = 20; }},
        {"narrower input", 48, false, [](FilterRecord& r) { r.inRect.right = 10; }},
        {"rectangle moved", 48, false,
         [](FilterRecord& r) {
             r.inRect.top = 8;
             r.inRect.bottom = 56;
         }},
        {"image grew after start", 48, false,
         [](FilterRecord& r) {
             r.imageSize.v = 300;
             r.imageSize.h = 200;
         }},
        {"image grew and rectangles follow", 48, false,
         [](FilterRecord& r) {
             r.imageSize.v = 300;
             r.inRect.bottom = r.outRect.bottom = 300;
         }},
        {"fewer planes than asked", 48, false, [](FilterRecord& r) { r.inHiPlane = 1; }},
        {"output rows too short", 48, false, [](FilterRecord& r) { r.outRowBytes = 100; }},
        {"negative row bytes", 48, false, [](FilterRecord& r) { r.inRowBytes = -192; }},
        {"mask rows too short", 48, true, [](FilterRecord& r) { r.maskRowBytes = 8; }},
        {"selection appears with an empty mask rectangle", 48, false,
         [](FilterRecord& r) {
             r.haveMask = 1;
             r.maskData = r.inData;
             r.maskRowBytes = 64;
         }},
    };
    for (const Case& c : cases) {
        describeImage(64, 48, 3, c.withMask ? filterCaseFlatImageWithSelection : filterCaseFlatImageNoSelection,
                      c.withMask);
        HostBuffers buffers(64, c.bufferRows, 3, c.withMask);
        EXPECT_EQ(startThenContinue(buffers, c.change), resultBadParameters) << c.name;
        EXPECT_TRUE(buffers.guardsIntact()) << c.name;
        EXPECT_TRUE(buffers.output.allEqual(outputFill)) << c.name;
        EXPECT_EQ(dialogsAnswered, 0) << c.name << ": a dialog opened";
    }
}

TEST_F(HostileHost, AnImageWithAnEmptySideIsDoneWithoutReadingAnything) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{64, 0}, Case{0, 48}, Case{0, 0}}) {
        describeImage(c.width, c.height, 3, filterCaseFlatImageWithSelection, true);
        // buffers of one row each, though the host promised none
        HostBuffers buffers(64, 1, 3, true);
        const int16_t result = startThenContinue(buffers, [](FilterRecord&) {});
        EXPECT_EQ(result, resultSuccess) << c.width << " x " << c.height;
        EXPECT_TRUE(buffers.guardsIntact()) << c.width << " x " << c.height;
        EXPECT_TRUE(buffers.output.allEqual(outputFill)) << c.width << " x " << c.height;
        EXPECT_EQ(record->inRect.bottom, 0);
        EXPECT_EQ(dialogsAnswered, 0);
    }
}

TEST_F(HostileHost, ADialogThatCannotOpenLeavesTheImageAsItWas) {
    describeImage(64, 48, 3, filterCaseFlatImageWithSelection, true);
    // an owner handle that names no window
    platform.hostWindow = reinterpret_cast<void*>(static_cast<intptr_t>(0x5A5A0));
    ASSERT_FALSE(IsWindow(static_cast<HWND>(platform.hostWindow)));
    HostBuffers buffers(64, 48, 3, true);
    const int16_t result = startThenContinue(buffers, [](FilterRecord&) {});
    EXPECT_EQ(result, resultUserCanceled);
    EXPECT_TRUE(buffers.guardsIntact());
    EXPECT_TRUE(buffers.output.allEqual(outputFill));
    EXPECT_NE(record->inRect.bottom, 0) << "the host was told the filter is done";
}

TEST_F(HostileHost, AMatchingHandOverWithPaddedRowsIsSmoothedInsideItsBuffers) {
    describeImage(64, 48, 4, filterCaseFlatImageWithSelection, true);
    HostBuffers buffers(64, 48, 4, true, 3);
    const int16_t result = startThenContinue(buffers, [](FilterRecord&) {});
    EXPECT_EQ(result, resultSuccess);
    EXPECT_TRUE(buffers.guardsIntact());
    EXPECT_FALSE(buffers.output.allEqual(outputFill)) << "nothing was written";
}

}  // namespace
