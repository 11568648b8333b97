#include "FinalRunHarness.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "plugin/engine/reference/PixelPasses.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

constexpr int detailBitPosition = 79;
// Values in each band before and after a working buffer: more than the farthest
// sample of the largest kernel on the widest test image.
constexpr size_t guardValues = 4096;

// A working buffer with a band of guard values on both sides.
struct GuardedWork {
    explicit GuardedWork(size_t values) : storage(values + 2 * guardValues, untouchedWork), values(values) {
        std::fill(storage.begin(), storage.begin() + guardValues, workGuardValue);
        std::fill(storage.end() - guardValues, storage.end(), workGuardValue);
    }
    int16_t* data() { return storage.data() + guardValues; }
    bool guardsIntact() const {
        const auto isGuard = [](int16_t v) { return v == workGuardValue; };
        return std::all_of(storage.begin(), storage.begin() + guardValues, isGuard) &&
               std::all_of(storage.end() - guardValues, storage.end(), isGuard);
    }
    std::vector<int16_t> contents() const {
        return std::vector<int16_t>(storage.begin() + guardValues, storage.begin() + guardValues + values);
    }
    std::vector<int16_t> storage;
    size_t values;
};

FilterRecord recordFor(const FinalRunSetup& setup, std::vector<uint8_t>& output, int outputRowBytes) {
    const TestImage& source = *setup.source;
    FilterRecord record{};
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
    job->passCount = 6;

    GuardedWork workA(static_cast<size_t>(source.width) * source.height * 3);
    GuardedWork workB(workA.values);
    job->engine.workA = workA.data();
    job->engine.workB = workB.data();
    job->engine.threads = setup.threads;
    jobInRun = job.get();

    result.code = runFilter(*job);
    result.threadsAfter = job->engine.threads;

    jobInRun = nullptr;
    result.workB = workB.contents();
    result.workGuardsIntact = workA.guardsIntact() && workB.guardsIntact();
    job->detach();
    return result;
}

std::vector<uint8_t> referenceOutput(const FinalRunSetup& setup) {
    const TestImage& source = *setup.source;
    const int outputRowBytes = source.width * source.planes + setup.outputPadding;
    std::vector<uint8_t> output(static_cast<size_t>(outputRowBytes) * source.height, untouchedOutput);
    WholeImage image{source.bytes.data(), source.rowBytes, nullptr, 0, source.width, source.height, source.planes};
    if (setup.mask) {
        image.mask = setup.mask->bytes.data();
        image.maskRowBytes = setup.mask->rowBytes;
    }
    smoothPlainly(image, setup.radius, output.data(), outputRowBytes);
    return output;
}
