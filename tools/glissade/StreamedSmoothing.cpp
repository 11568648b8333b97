#include "StreamedSmoothing.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/EngineThreads.h"
#include "engine/layout/KernelTable.h"
#include "engine/pipeline/RollingRows.h"
#include "engine/pipeline/SmoothingRun.h"

namespace {

// Rows held in rolling buffers, in the slots where the engine reads and writes them.
class RollingBuffer {
public:
    RollingBuffer(int rows, int rowBytes)
        : rows_(rows), rowBytes_(rowBytes), bytes_(static_cast<size_t>(rows) * rowBytes) {}

    uint8_t* row(int y) { return bytes_.data() + static_cast<size_t>(rollingSlot(y, rows_)) * rowBytes_; }
    uint8_t* data() { return bytes_.data(); }
    int rowsHeld() const { return rows_; }

private:
    int rows_;
    size_t rowBytes_;
    std::vector<uint8_t> bytes_;
};

// What the run's steps do with the files, and which of them failed.
class FileSteps {
public:
    FileSteps(RowReader& image, RowReader* mask, ImageOutput& output, RollingBuffer& source, RollingBuffer* maskRows,
              RollingBuffer& destination)
        : image_(image),
          mask_(mask),
          output_(output),
          source_(source),
          maskRows_(maskRows),
          destination_(destination) {}

    bool fetching(int32_t endRow) {
        for (; read_ < endRow; ++read_) {
            if (!image_.readRow(source_.row(read_)))
                return stop(StreamOutcome::imageUnreadable);
            if (mask_ && !mask_->readRow(maskRows_->row(read_)))
                return stop(StreamOutcome::maskUnreadable);
        }
        return true;
    }

    bool stored(int32_t firstRow, int32_t endRow) {
        for (int32_t y = firstRow; y < endRow; ++y)
            if (!output_.writeRow(destination_.row(y)))
                return stop(StreamOutcome::outputUnwritable);
        return true;
    }

    // Why the run stopped; smoothed when it was not stopped here.
    StreamOutcome failure() const { return failure_; }

private:
    bool stop(StreamOutcome why) {
        failure_ = why;
        return false;
    }

    RowReader& image_;
    RowReader* mask_;
    ImageOutput& output_;
    RollingBuffer& source_;
    RollingBuffer* maskRows_;
    RollingBuffer& destination_;
    int32_t read_ = 0;
    StreamOutcome failure_ = StreamOutcome::smoothed;
};

// The run the plug-in's final run makes of the host's image: the whole image
// at 100%, with a kernel prepared for its settings and size.
SmoothingRun finalRunOf(const Image& description, const Image* mask, const Image& result, KernelTable& kernel,
                        EngineThreads& threads) {
    SmoothingRun run;
    run.planes = description.channels;
    run.width = description.width;
    run.height = description.height;
    run.sourceRowBytes = description.rowBytes();
    run.sourceSampleBytes = description.sampleBytes;
    run.maskRowBytes = mask ? mask->rowBytes() : 0;
    run.maskSampleBytes = mask ? mask->sampleBytes : 1;
    run.destinationRowBytes = result.rowBytes();
    run.destinationSampleBytes = result.sampleBytes;
    run.kernel = &kernel;
    run.threads = &threads;
    return run;
}

StreamOutcome stream(RowReader& image, RowReader* mask, ImageOutput& output, const SmoothSettings& settings,
                     ProgressProc progress) {
    const Image& description = image.description();
    const auto kernel = std::make_unique<KernelTable>();
    kernel->prepare(kernelKeyOf(settings.radius, settings.detail), description.width, description.height);
    EngineThreads threads(settings.threads);
    const Image* maskDescription = mask ? &mask->description() : nullptr;
    SmoothingRun run = finalRunOf(description, maskDescription, output.description(), *kernel, threads);
    const BandLayout layout = bandLayoutOf(run);
    if (layout.values == 0)
        return StreamOutcome::outOfMemory;
    std::vector<int16_t> rollingValues(layout.values);
    // an image shorter than the rolling rows needs no more than its own rows
    const int sourceRowsHeld = std::min(layout.sourceRowsHeld, description.height);
    RollingBuffer source(sourceRowsHeld, description.rowBytes());
    std::unique_ptr<RollingBuffer> maskRows =
        mask ? std::make_unique<RollingBuffer>(sourceRowsHeld, run.maskRowBytes) : nullptr;
    RollingBuffer destination(std::min(layout.destinationRowsHeld, description.height), run.destinationRowBytes);
    run.source = source.data();
    run.sourceRowsHeld = source.rowsHeld();
    run.mask = maskRows ? maskRows->data() : nullptr;
    run.destination = destination.data();
    run.destinationRowsHeld = destination.rowsHeld();

    FileSteps files(image, mask, output, source, maskRows.get(), destination);
    BandSteps steps;
    steps.fetching = [&](int32_t endRow) { return files.fetching(endRow); };
    steps.stored = [&](int32_t firstRow, int32_t endRow) { return files.stored(firstRow, endRow); };
    if (progress)
        steps.progressed = [&](int64_t rowsDone) {
            progress(static_cast<int32_t>(rowsDone / smoothingPassCount), description.height);
            return true;
        };
    if (streamPasses(run, layout, rollingValues.data(), steps))
        return StreamOutcome::smoothed;
    return files.failure();
}

}  // namespace

StreamOutcome smoothStreaming(RowReader& image, RowReader* mask, ImageOutput& output, const SmoothSettings& settings,
                              ProgressProc progress) {
    try {
        return stream(image, mask, output, settings, progress);
    } catch (const std::exception&) {
        // the rolling rows, the threads or their windows could not be had
        return StreamOutcome::outOfMemory;
    }
}
