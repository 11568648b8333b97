#include "ReadAhead.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "StageThread.h"

namespace {

// Rows decoded ahead at most: enough to ride out a step of the smoothing,
// few enough to stay a small part of what the run holds.
constexpr int aheadRows = 32;

class ReadAheadReader : public RowReader {
public:
    explicit ReadAheadReader(const Image& description)
        : rowBytes_(static_cast<size_t>(description.rowBytes())), rows_(rowBytes_ * aheadRows) {
        description_ = description;
    }

    ~ReadAheadReader() override { decoding_.stop(); }

    // Takes `decoder` and starts decoding; where no thread can be had,
    // `decoder` is left as it was.
    bool start(std::unique_ptr<RowReader>& decoder) {
        return decoding_.start(decoder, decoder_, [this] { decodeAll(); });
    }

private:
    uint8_t* slot(int y) { return rows_.data() + static_cast<size_t>(y % aheadRows) * rowBytes_; }

    // The decoder's thread: every row in turn, as long as there is room.
    void decodeAll() {
        for (int y = 0; y < description_.height; ++y) {
            {
                std::unique_lock<std::mutex> lock(decoding_.mutex);
                decoding_.changed.wait(lock, [&] { return decoding_.stopping || y - taken_ < aheadRows; });
                if (decoding_.stopping)
                    return;
            }
            // the slot is the decoder's alone until the row is counted decoded
            const bool read = decoder_->readRow(slot(y));
            {
                const std::lock_guard<std::mutex> lock(decoding_.mutex);
                if (!read) {
                    failed_ = true;
                    decoderError_ = decoder_->error();
                } else {
                    decoded_ = y + 1;
                }
            }
            decoding_.changed.notify_all();
            if (!read)
                return;
        }
    }

    bool readNextRow(uint8_t* row, int y) override {
        std::unique_lock<std::mutex> lock(decoding_.mutex);
        decoding_.changed.wait(lock, [&] { return failed_ || decoded_ > y; });
        if (decoded_ <= y) {
            error_ = decoderError_;
            return false;
        }
        std::copy_n(slot(y), rowBytes_, row);
        taken_ = y + 1;
        lock.unlock();
        decoding_.changed.notify_all();
        return true;
    }

    std::unique_ptr<RowReader> decoder_;
    size_t rowBytes_;
    std::vector<uint8_t> rows_;
    // rows decoded, and rows handed on, from the top
    int decoded_ = 0;
    int taken_ = 0;
    bool failed_ = false;
    std::string decoderError_;
    StageThread decoding_;
};

}  // namespace

std::unique_ptr<RowReader> readingAhead(std::unique_ptr<RowReader> decoder) {
    // the description stays with the decoder, wherever the pointer goes
    const Image& description = decoder->description();
    return onStageThread<ReadAheadReader>(std::move(decoder), description);
}
