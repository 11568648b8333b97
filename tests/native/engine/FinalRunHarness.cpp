#include "FinalRunHarness.h"

#include <cstring>
#include <memory>

#include "ReferenceSmoother.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"
#include "plugin/host/RunFilter.h"
#include "plugin/params/ParameterBlock.h"

namespace {

constexpr int detailBitPosition = 79;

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

    const size_t workValues = static_cast<size_t>(source.width) * source.height * 3;
    std::vector<int16_t> workA(workValues + 1, untouchedWork);
    result.workB.assign(workValues + 1, untouchedWork);
    engineState.workA = workA.data();
    engineState.workB = result.workB.data();
    plugInState.currentJob = job.get();

    result.code = runFilter(*job);

    plugInState.currentJob = nullptr;
    engineState.workA = nullptr;
    engineState.workB = nullptr;
    result.workB.pop_back();
    job->detach();
    return result;
}

std::vector<uint8_t> referenceOutput(const FinalRunSetup& setup) {
    const TestImage& source = *setup.source;
    const int outputRowBytes = source.width * source.planes + setup.outputPadding;
    std::vector<uint8_t> output(static_cast<size_t>(outputRowBytes) * source.height, untouchedOutput);
    ReferenceInput input{source.bytes.data(), source.rowBytes, nullptr, 0, source.width, source.height,
                         source.planes, setup.radius};
    if (setup.mask) {
        input.mask = setup.mask->bytes.data();
        input.maskRowBytes = setup.mask->rowBytes;
    }
    referenceSmooth(input, output.data(), outputRowBytes);
    return output;
}
