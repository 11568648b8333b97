#include "ReadAhead.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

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

    ~ReadAheadReader() override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (decoding_.joinable())
            decoding_.join();
    }

    // Takes `decoder` and starts decoding; where no thread can be had,
    // `decoder` is left as it was.
    bool start(std::unique_ptr<RowReader>& decoder) {
        decoder_ = std::move(decoder);
        try {
            decoding_ = std::thread([this] { decodeAll(); });
            return true;
        } catch (const std::system_error&) {
            decoder = std::move(decoder_);
            return false;
        }
    }

private:
    uint8_t* slot(int y) { return rows_.data() + static_cast<size_t>(y % aheadRows) * rowBytes_; }

    // The decoder's thread: every row in turn, as long as there is room.
    void decodeAll() {
        for (int y = 0; y < description_.height; ++y) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || y - taken_ < aheadRows; });
                if (stopping_)
                    return;
            }
            // the slot is the decoder's alone until the row is counted decoded
            const bool read = decoder_->readRow(slot(y));
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (!read) {
                    failed_ = true;
                    decoderError_ = decoder_->error();
                } else {
                    decoded_ = y + 1;
                }
            }
            changed_.notify_all();
            if (!read)
                return;
        }
    }

    bool readNextRow(uint8_t* row, int y) override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return failed_ || decoded_ > y; });
        if (decoded_ <= y) {
            error_ = decoderError_;
            return false;
        }
        std::copy_n(slot(y), rowBytes_, row);
        taken_ = y + 1;
        lock.unlock();
        changed_.notify_all();
        return true;
    }

    std::unique_ptr<RowReader> decoder_;
    size_t rowBytes_;
    std::vector<uint8_t> rows_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // rows decoded, and rows handed on, from the top
    int decoded_ = 0;
    int taken_ = 0;
    bool failed_ = false;
    bool stopping_ = false;
    std::string decoderError_;
    std::thread decoding_;
};

}  // namespace

std::unique_ptr<RowReader> readingAhead(std::unique_ptr<RowReader> decoder) {
    std::unique_ptr<ReadAheadReader> reader;
    try {
        reader = std::make_unique<ReadAheadReader>(decoder->description());
    } catch (const std::bad_alloc&) {
        return decoder;
    }
    if (!reader->start(decoder))
        return decoder;
    return reader;
}
