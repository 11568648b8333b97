/*
 * Runs the plug-in's final path on a test image and records how that run used memory. runFinalPath
 * builds a host record from the setup, packs radius and detail into the context's block, and gives
 * the job allocation callbacks that wrap every block in guard bands and count blocks in the
 * file-wide memoryLog. After runFilter returns, it copies the log into the result. referenceOutput
 * lays out an output the same way and fills it with the plain engine, so the two compare byte for
 * byte. memoryLog is reset at each call, so runs must follow one another and never overlap.
 */
#include "FinalRunHarness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/PlainSmoothing.h"
#include "engine/reference/PixelPasses.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

// Bit position at which packSettings writes the detail value.
constexpr int detailBitPosition = 79;
// Values in each band before and after a block of the run's memory: more than
// the farthest sample of the largest kernel on the widest test image.
constexpr size_t guardValues = 4096;

// The blocks of the run in progress.
struct MemoryLog {
    // When set, guardedAllocate answers every request with null.
    bool refuse = false;
    int taken = 0;
    // Raised on each allocation and lowered on each release, so a value above zero after a run
    // counts blocks that were never given back.
    int left = 0;
    // Cleared by the first release that finds a band changed, and never set again within a run.
    bool guardsIntact = true;
};
MemoryLog memoryLog;

// Stored at the start of the allocation, ahead of the lower band, so guardedRelease learns a
// block's length from its pointer alone.
struct BlockHeader {
    size_t values;
};
constexpr size_t headerValues = sizeof(BlockHeader) / sizeof(int16_t);

void* guardedAllocate(size_t bytes) {
    if (memoryLog.refuse)
        return nullptr;
    // Rounds up to whole values: a request of 5 bytes gets 3 values, and so does one of 6 bytes.
    const size_t values = (bytes + 1) / sizeof(int16_t);
    // Laid out as header, lower band, block, upper band.
    auto* storage = static_cast<int16_t*>(std::malloc((headerValues + values + 2 * guardValues) * sizeof(int16_t)));
    if (!storage)
        return nullptr;
    reinterpret_cast<BlockHeader*>(storage)->values = values;
    int16_t* block = storage + headerValues + guardValues;
    std::fill(block - guardValues, block, workGuardValue);
    // The block starts as untouchedWork instead of whatever malloc left, so a value read before it
    // is written is the same in every run.
    std::fill(block, block + values, untouchedWork);
    std::fill(block + values, block + values + guardValues, workGuardValue);
    ++memoryLog.taken;
    ++memoryLog.left;
    return block;
}

// Takes only pointers from guardedAllocate: it steps back over the band and header by the offsets
// that function added, then checks both bands before freeing.
void guardedRelease(void* memory) {
    int16_t* block = static_cast<int16_t*>(memory);
    int16_t* storage = block - guardValues - headerValues;
    const size_t values = reinterpret_cast<BlockHeader*>(storage)->values;
    const auto isGuard = [](int16_t v) { return v == workGuardValue; };
    memoryLog.guardsIntact = memoryLog.guardsIntact && std::all_of(block - guardValues, block, isGuard) &&
                             std::all_of(block + values, block + values + guardValues, isGuard);
    --memoryLog.left;
    std::free(storage);
}

FilterRecord recordFor(const FinalRunSetup& setup, std::vector<uint8_t>& output, int outputRowBytes) {
    const TestImage& source = *setup.source;
    FilterRecord record{};
    // Narrowed to int16_t, so test images must stay within that range.
    record.imageSize.h = static_cast<int16_t>(source.width);
    record.imageSize.v = static_cast<int16_t>(source.height);
    record.planes = static_cast<int16_t>(source.planes);
    record.inData = const_cast<uint8_t*>(source.bytes.data());
    record.inRowBytes = source.rowBytes;
    record.outData = output.data();
    record.outRowBytes = outputRowBytes;
    if (setup.mask) {
        record.haveMask = 1;
        record.maskData = const_cast<uint8_t*>(setup.mask->bytes.data());
        record.maskRowBytes = setup.mask->rowBytes;
    }
    record.abortProc = setup.abortProc;
    record.progressProc = setup.progressProc;
    return record;
}

}  // namespace

// Starts from the factory block so every other setting keeps its default; the checksum is stamped
// last because it must cover the radius and detail just written.
void packSettings(uint8_t* block, int radius, int detail) {
    std::memcpy(block, defaultParameterBlock, parameterBlockSize);
    int position = firstValueBit;
    writeBits(block, position, 7, radius);
    position = detailBitPosition;
    writeBits(block, position, 7, detail);
    stampChecksum(block, parameterBlockSize);
}

FilterJob* jobInRun = nullptr;

FinalRunResult runFinalPath(const FinalRunSetup& setup) {
    const TestImage& source = *setup.source;
    FinalRunResult result;
    result.outputRowBytes = source.width * source.planes + setup.outputPadding;
    result.output.assign(static_cast<size_t>(result.outputRowBytes) * source.height, untouchedOutput);
    FilterRecord record = recordFor(setup, result.output, result.outputRowBytes);

    PlugInContext context(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    packSettings(context.block, setup.radius, setup.detail);
    auto job = std::make_unique<FilterJob>(&context);
    // the final run needs no preview buffers: it takes its rows for itself
    job->engine.memory = {guardedAllocate, guardedRelease};
    job->engine.workers = setup.threads;
    memoryLog = MemoryLog{};
    memoryLog.refuse = setup.memoryRefused;
    // Set before runFilter so a host callback can look at the job mid-run, and cleared as soon as
    // runFilter returns.
    jobInRun = job.get();

    result.code = runFilter(*job);
    result.threadsAfter = job->engine.workers;

    jobInRun = nullptr;
    result.blocksTaken = memoryLog.taken;
    result.blocksLeft = memoryLog.left;
    result.guardsIntact = memoryLog.guardsIntact;
    job->detach();
    return result;
}

std::vector<uint8_t> referenceOutput(const FinalRunSetup& setup) {
    const TestImage& source = *setup.source;
    const int outputRowBytes = source.width * source.planes + setup.outputPadding;
    std::vector<uint8_t> output(static_cast<size_t>(outputRowBytes) * source.height, untouchedOutput);
    SmoothingImages images;
    images.planes = source.planes;
    images.source = {source.bytes.data(), source.rowBytes};
    if (setup.mask)
        images.mask = {setup.mask->bytes.data(), setup.mask->rowBytes};
    images.destination = {output.data(), outputRowBytes};
    smoothPlainly(images, source.width, source.height, setup.radius);
    return output;
}
