// Rows written behind the smoothing reach the encoder whole and in order, on
// a thread of their own, and an encoder's failure comes back to the writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScratchFolder.h"
#include "WriteBehind.h"

namespace {

// What an encoder was given, and on which thread.
struct Encoded {
    std::vector<std::vector<uint8_t>> rows;
    std::vector<std::thread::id> threads;
    bool finished = false;
};

class RecordingEncoder : public RowWriter {
public:
    // `failingRow` is the first row it refuses; -1: none.
    RecordingEncoder(Encoded& encoded, size_t rowBytes, int failingRow)
        : encoded_(encoded), rowBytes_(rowBytes), failingRow_(failingRow) {}

    bool writeRow(const uint8_t* row) override {
        encoded_.threads.push_back(std::this_thread::get_id());
        if (static_cast<int>(encoded_.rows.size()) == failingRow_) {
            error_ = "cannot write: the disk is full";
            return false;
        }
        encoded_.rows.emplace_back(row, row + rowBytes_);
        return true;
    }
    bool finish() override {
        encoded_.finished = true;
        return true;
    }

private:
    Encoded& encoded_;
    size_t rowBytes_;
    int failingRow_;
};

// Heights around the buffers' size, and failures before, on and after a
// hand-over and in the last, part-filled buffer.
TEST(WriteBehind, HandsEveryRowOnInOrderAndReportsTheEncodersFailure) {
    struct Case {
        int height;
        int failingRow;
    };
    const Case cases[] = {{1, -1},  {31, -1},  {32, -1},  {33, -1},  {100, -1}, {1, 0},
                          {100, 5}, {100, 31}, {100, 32}, {100, 97}, {64, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height) + ", failing at row " + std::to_string(c.failingRow));
        const Image image = noiseImage(7, c.height, 3, static_cast<unsigned>(c.height + c.failingRow));
        const size_t rowBytes = static_cast<size_t>(image.rowBytes());
        Encoded encoded;
        auto writer = writingBehind(std::make_unique<RecordingEncoder>(encoded, rowBytes, c.failingRow), image);
        bool written = true;
        for (int y = 0; y < image.height && written; ++y)
            written = writer->writeRow(image.pixels.data() + y * rowBytes);
        // once a row is refused, so is every row after it, and none overruns the buffers
        for (int more = 0; more < 40 && !written; ++more)
            EXPECT_FALSE(writer->writeRow(image.pixels.data()));
        written = written && writer->finish();
        if (c.failingRow < 0) {
            EXPECT_TRUE(written);
            EXPECT_TRUE(encoded.finished);
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(writer->error(), "cannot write: the disk is full");
            EXPECT_FALSE(encoded.finished);
        }
        const size_t rowsWritten = c.failingRow < 0 ? c.height : c.failingRow;
        ASSERT_EQ(encoded.rows.size(), rowsWritten);
        for (size_t y = 0; y < rowsWritten; ++y)
            EXPECT_TRUE(std::equal(encoded.rows[y].begin(), encoded.rows[y].end(), image.pixels.data() + y * rowBytes))
                << "row " << y;
        for (const std::thread::id thread : encoded.threads)
            EXPECT_NE(thread, std::this_thread::get_id());
    }
}

// A run given up part way (its input broke) lets the writer go without
// finishing: the file is not finished, and nothing waits forever.
TEST(WriteBehind, AWriterGivenUpStopsItsThread) {
    const Image image = noiseImage(5, 40, 3, 3);
    Encoded encoded;
    auto writer = writingBehind(std::make_unique<RecordingEncoder>(encoded, image.rowBytes(), -1), image);
    for (int y = 0; y < 40; ++y)
        ASSERT_TRUE(writer->writeRow(image.pixels.data() + y * image.rowBytes()));
    writer.reset();
    EXPECT_FALSE(encoded.finished);
}

}  // namespace
