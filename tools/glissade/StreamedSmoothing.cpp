/*
 * Smooths an image read row by row into an output written row by row, by handing the engine a
 * RowStream whose callbacks read the image and mask and write the result. A failing callback
 * records which file failed before returning false. That record is what the call returns once the
 * engine reports it stopped.
 */
#include "StreamedSmoothing.h"

#include <exception>

#include "engine/Smoothing.h"

StreamOutcome smoothStreaming(RowReader& image, RowReader* mask, ImageOutput& output, const SmoothSettings& settings,
                              ProgressProc progress) {
    const Image& description = image.description();
    RowStream stream;
    stream.width = description.width;
    stream.height = description.height;
    stream.planes = description.channels;
    stream.sourceSampleBytes = description.sampleBytes;
    stream.maskSampleBytes = mask ? mask->description().sampleBytes : 0;
    stream.destinationSampleBytes = output.description().sampleBytes;
    // which file failed, when one did
    StreamOutcome failure = StreamOutcome::smoothed;
    // Records why and returns false, so a callback can end with `|| stop(...)`.
    const auto stop = [&](StreamOutcome why) {
        failure = why;
        return false;
    };
    stream.readRow = [&](uint8_t* samples, uint8_t* maskSamples) {
        if (!image.readRow(samples))
            return stop(StreamOutcome::imageUnreadable);
        return !mask || mask->readRow(maskSamples) || stop(StreamOutcome::maskUnreadable);
    };
    stream.writeRow = [&](const uint8_t* samples) {
        return output.writeRow(samples) || stop(StreamOutcome::outputUnwritable);
    };
    if (progress)
        stream.progressed = [&](int64_t rowsDone) {
            // The engine's count is divided by smoothingPassCount before it is reported against
            // the height; with a count of 2, 600 rows done becomes 300.
            progress(static_cast<int32_t>(rowsDone / smoothingPassCount), description.height);
            return true;
        };
    try {
        SmoothingKernel kernel({settings.radius, settings.detail});
        WorkerPool workers(settings.threads);
        switch (smoothRowStream(stream, kernel, workers)) {
        case StreamEnd::finished:
            return StreamOutcome::smoothed;
        case StreamEnd::outOfMemory:
            return StreamOutcome::outOfMemory;
        case StreamEnd::stopped:
            break;
        }
        return failure;
    } catch (const std::exception&) {
        // the kernel or the pool could not be had
        return StreamOutcome::outOfMemory;
    }
}
