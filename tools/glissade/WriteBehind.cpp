#include "WriteBehind.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "StageThread.h"

namespace {

// Rows gathered before they go to the encoder: enough that the hand-over is
// rare beside the work, few enough to stay a small part of what the run holds.
constexpr int behindRows = 32;

// Two buffers of rows: the smoothing fills one while the encoder's thread
// writes the other out, and they change places when the first is full.
class WriteBehindWriter : public RowWriter {
public:
    explicit WriteBehindWriter(const Image& description)
        : rowBytes_(static_cast<size_t>(description.rowBytes())),
          buffers_{std::vector<uint8_t>(rowBytes_ * behindRows), std::vector<uint8_t>(rowBytes_ * behindRows)} {}

    ~WriteBehindWriter() override { encoding_.stop(); }

    // Takes `encoder` and starts its thread; where no thread can be had,
    // `encoder` is left as it was.
    bool start(std::unique_ptr<RowWriter>& encoder) {
        return encoding_.start(encoder, encoder_, [this] { encodeAll(); });
    }

    bool writeRow(const uint8_t* row) override {
        // a full buffer goes to the encoder when the next row comes, so a
        // row is never taken where there is no room for it
        if (frontRows_ == behindRows && !handOver())
            return false;
        std::copy_n(row, rowBytes_, buffers_[front_].data() + static_cast<size_t>(frontRows_) * rowBytes_);
        ++frontRows_;
        return true;
    }

    bool finish() override {
        if ((frontRows_ > 0 && !handOver()) || !waitForEncoder())
            return false;
        encoding_.stop();
        if (encoder_->finish())
            return true;
        error_ = encoder_->error();
        return false;
    }

private:
    // Waits until the encoder has written what it was given; false, with its
    // error, when it failed.
    bool waitForEncoder() {
        std::unique_lock<std::mutex> lock(encoding_.mutex);
        encoding_.changed.wait(lock, [&] { return backRows_ == 0; });
        if (!failed_)
            return true;
        error_ = encoderError_;
        return false;
    }

    // The full front buffer goes to the encoder; the other becomes the front.
    bool handOver() {
        if (!waitForEncoder())
            return false;
        {
            const std::lock_guard<std::mutex> lock(encoding_.mutex);
            back_ = front_;
            backRows_ = frontRows_;
        }
        encoding_.changed.notify_all();
        front_ ^= 1;
        frontRows_ = 0;
        return true;
    }

    // The encoder's thread: each buffer handed over, row by row.
    void encodeAll() {
        for (;;) {
            int rows = 0;
            const uint8_t* back = nullptr;
            {
                std::unique_lock<std::mutex> lock(encoding_.mutex);
                encoding_.changed.wait(lock, [&] { return encoding_.stopping || backRows_ > 0; });
                if (encoding_.stopping)
                    return;
                rows = backRows_;
                back = buffers_[back_].data();
            }
            // the back buffer is the encoder's alone until its rows are counted written
            bool written = true;
            for (int i = 0; i < rows && written; ++i)
                written = encoder_->writeRow(back + static_cast<size_t>(i) * rowBytes_);
            {
                const std::lock_guard<std::mutex> lock(encoding_.mutex);
                if (!written) {
                    failed_ = true;
                    encoderError_ = encoder_->error();
                }
                backRows_ = 0;
            }
            encoding_.changed.notify_all();
            if (!written)
                return;
        }
    }

    std::unique_ptr<RowWriter> encoder_;
    size_t rowBytes_;
    std::vector<uint8_t> buffers_[2];
    // the buffer being filled and its rows; the smoothing's alone
    int front_ = 0;
    int frontRows_ = 0;
    // the buffer handed to the encoder, and its rows not yet written
    int back_ = 1;
    int backRows_ = 0;
    bool failed_ = false;
    std::string encoderError_;
    StageThread encoding_;
};

}  // namespace

std::unique_ptr<RowWriter> writingBehind(std::unique_ptr<RowWriter> encoder, const Image& description) {
    return onStageThread<WriteBehindWriter>(std::move(encoder), description);
}
