// A host's start and continue calls built from the input: sizes, planes,
// filter case, selection, rectangles, row lengths and plane ranges as the host
// hands them over (honest or not), the settings block the dialog leaves, the
// host's abort answer, memory running out and the thread count. Each buffer
// lies between pages that may not be touched, the source and the selection
// may only be read, and the output's row padding must be left alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/host/Selectors.h"
#include "plugin/settings/ParameterBlock.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

// The output buffer is filled with this byte before the run, so checkPaddingKept can tell whether
// any byte between one row's pixels and the next row was written.
constexpr uint8_t outputFill = 0xA5;

// A buffer whose last byte touches a page that may not be touched, with
// another such page before it.
class GuardedBuffer {
public:
    // Rounds `bytes` up to whole pages and maps one guard page on each side with no access. It
    // opens only the inside pages, then places data_ so its last byte sits right before the
    // trailing guard. For example, with 4096-byte pages and 5000 bytes, inside is 8192, mapped_ is
    // 16384, and data_ is base_ + 4096 + 3192.
    explicit GuardedBuffer(size_t bytes) : bytes_(bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t inside = (bytes + page - 1) / page * page;
        mapped_ = inside + 2 * page;
        void* base = mmap(nullptr, mapped_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        fuzzCheck(base != MAP_FAILED, "test memory mapped");
        base_ = static_cast<uint8_t*>(base);
        // With zero bytes nothing is opened, and data_ ends up on the first guard page, so any
        // access through it faults.
        if (inside > 0)
            mprotect(base_ + page, inside, PROT_READ | PROT_WRITE);
        data_ = base_ + page + inside - bytes;
    }
    ~GuardedBuffer() { munmap(base_, mapped_); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return bytes_; }
    // From now on a write faults.
    void readOnly() {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // mapped_ - 2 * page is the inside span, so the whole opened region turns read-only,
        // including the unused bytes before data_.
        mprotect(base_ + page, mapped_ - 2 * page, PROT_READ);
    }

private:
    size_t bytes_;
    size_t mapped_ = 0;
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
};

// What the host does beside handing over buffers.
struct HostBehaviour {
    // Copied into the context by fuzzDialog as the block the dialog leaves behind.
    uint8_t block[parameterBlockSize] = {};
    bool stampBlock = true;
    bool apply = true;
    // The abort call number that answers yes, counted from 1; 0 never matches because the counter
    // is incremented first.
    int abortAt = 0;
    int abortCalls = 0;
    // The allocation index that returns null, counted from 0; -1 never matches.
    int failAllocation = -1;
    int allocations = 0;
    // Starts at -1 so the first progress report, even at 0, passes the check that progress never
    // goes back.
    int32_t lastDone = -1;
};
// Global because the host callbacks are plain function pointers with no context argument; it is
// reset for each input.
HostBehaviour host;

int16_t fuzzDialog(PlugInContext& context) {
    std::memcpy(context.block, host.block, parameterBlockSize);
    if (host.stampBlock)
        stampChecksum(context.block, parameterBlockSize);
    return host.apply ? resultSuccess : resultUserCanceled;
}

unsigned char fuzzAbort() {
    // With abortAt 3, the third call answers 1, and every later call answers 0 again because the
    // counter keeps rising past it.
    return ++host.abortCalls == host.abortAt;
}

void fuzzProgress(int32_t done, int32_t total) {
    fuzzCheck(done >= 0 && done <= total, "progress within the total");
    fuzzCheck(done >= host.lastDone, "progress never goes back");
    host.lastDone = done;
}

void* fuzzAllocate(size_t bytes) {
    if (host.allocations++ == host.failAllocation)
        return nullptr;
    return std::malloc(bytes);
}

// The extent a host's buffer covers: `rows` rows `rowBytes` apart, each with
// `used` bytes of pixels; none when the description holds nothing.
size_t extentOf(int rows, int32_t rowBytes, int64_t used) {
    // A row length below `used` would make rows overlap, so no buffer is made. Otherwise the last
    // row needs no padding after it: for 3 rows, 10-byte rows and 8 used bytes, the extent is 2 *
    // 10 + 8 = 28.
    if (rows <= 0 || used <= 0 || rowBytes < used)
        return 0;
    return static_cast<size_t>(static_cast<int64_t>(rows - 1) * rowBytes + used);
}

void perturb(FuzzedDataProvider& input, FilterRecord& record) {
    // Changes one field after start, so continue sees a record that may disagree with what start
    // set up.
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        record.imageSize.h = input.ConsumeIntegralInRange<int16_t>(-2, 40);
        break;
    case 1:
        record.inRect.bottom = input.ConsumeIntegralInRange<int16_t>(-2, 40);
        break;
    case 2:
        record.outRect.right = input.ConsumeIntegralInRange<int16_t>(-2, 40);
        break;
    case 3:
        record.inHiPlane = input.ConsumeIntegralInRange<int16_t>(-1, 5);
        break;
    case 4:
        record.haveMask = input.ConsumeBool();
        break;
    case 5:
        record.maskRect.left = input.ConsumeIntegralInRange<int16_t>(-1, 3);
        break;
    case 6:
        record.filterCase = input.ConsumeIntegralInRange<int16_t>(0, 8);
        break;
    default:
        record.planes = input.ConsumeIntegralInRange<int16_t>(0, 6);
        break;
    }
}

void checkPaddingKept(GuardedBuffer& output, int rows, int32_t rowBytes, int64_t used) {
    if (output.size() == 0)
        return;
    // y + 1 < rows skips the last row, because extentOf gives it no padding bytes.
    for (int y = 0; y + 1 < rows; ++y)
        for (int64_t i = used; i < rowBytes; ++i)
            fuzzCheck(output.data()[static_cast<size_t>(y) * rowBytes + i] == outputFill, "row padding untouched");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    host = HostBehaviour{};
    FilterRecord record{};
    record.imageSize.h = input.ConsumeIntegralInRange<int16_t>(0, 40);
    record.imageSize.v = input.ConsumeIntegralInRange<int16_t>(0, 40);
    record.planes = input.ConsumeIntegralInRange<int16_t>(0, 5);
    record.filterCase = input.ConsumeIntegralInRange<int16_t>(1, 7);
    record.haveMask = input.ConsumeBool();

    HostRequest request;
    // One input in eight skips start, so continue gets a record and request that start never
    // filled.
    const bool started = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    if (started) {
        const int16_t result = startFilter(record, request);
        fuzzCheck(result == resultSuccess || result == resultBadMode, "start answers success or a bad mode");
    }
    for (int changes = input.ConsumeIntegralInRange<int>(0, 2); changes > 0; --changes)
        perturb(input, record);

    // the host's buffers, as its own record describes them
    const int width = record.inRect.right - record.inRect.left;
    // These are taken from the record after perturb, so they may be zero or negative; extentOf
    // then gives an empty buffer.
    const int rows = record.inRect.bottom - record.inRect.top;
    const int planes = record.inHiPlane - record.inLoPlane + 1;
    const int64_t used = static_cast<int64_t>(width) * planes;
    // The row length falls between 3 below and 9 above the pixel bytes; anything below `used`
    // yields no buffer.
    record.inRowBytes = static_cast<int32_t>(used) + input.ConsumeIntegralInRange<int32_t>(-3, 9);
    record.outRowBytes = static_cast<int32_t>(used) + input.ConsumeIntegralInRange<int32_t>(-3, 9);
    record.maskRowBytes = width + input.ConsumeIntegralInRange<int32_t>(-2, 9);
    GuardedBuffer source(extentOf(rows, record.inRowBytes, used));
    GuardedBuffer output(extentOf(rows, record.outRowBytes, used));
    GuardedBuffer mask(record.haveMask ? extentOf(rows, record.maskRowBytes, width) : 0);
    for (size_t i = 0; i < source.size(); ++i)
        source.data()[i] = input.ConsumeIntegral<uint8_t>();
    for (size_t i = 0; i < mask.size(); ++i)
        mask.data()[i] = input.ConsumeIntegral<uint8_t>();
    std::memset(output.data(), outputFill, output.size());
    source.readOnly();
    mask.readOnly();
    // An empty buffer is handed over either as null or as a pointer onto a guard page, so a host
    // that sends a pointer with nothing behind it is covered too.
    record.inData = source.size() > 0 || input.ConsumeBool() ? source.data() : nullptr;
    record.outData = output.size() > 0 || input.ConsumeBool() ? output.data() : nullptr;
    record.maskData = mask.size() > 0 ? mask.data() : nullptr;
    record.abortProc = input.ConsumeBool() ? fuzzAbort : nullptr;
    record.progressProc = input.ConsumeBool() ? fuzzProgress : nullptr;

    host.apply = input.ConsumeIntegralInRange<int>(0, 7) != 0;
    host.abortAt = input.ConsumeIntegralInRange<int>(0, 20);
    host.failAllocation = input.ConsumeIntegralInRange<int>(-1, 4);
    host.stampBlock = input.ConsumeBool();
    // This may return fewer than parameterBlockSize bytes. The copy lands over the default block,
    // so the remainder keeps default values.
    const std::vector<uint8_t> block = input.ConsumeBytes<uint8_t>(parameterBlockSize);
    std::memcpy(host.block, defaultParameterBlock, parameterBlockSize);
    if (!block.empty())
        std::memcpy(host.block, block.data(), block.size());

    // The dialog and filter steps and the allocator pair, whose failures fuzzAllocate controls.
    ContinueSteps steps = {fuzzDialog, runFilter, {fuzzAllocate, std::free}};
    steps.engineWorkers = input.ConsumeIntegralInRange<int>(1, 3);
    const int16_t result = continueFilter(record, request, steps);
    fuzzCheck(result == resultSuccess || result == resultBadMode || result == resultBadParameters ||
                  result == resultMemoryFull || result == resultUserCanceled,
              "continue answers one of the host's result codes");
    // Uses the output row length as continue left it in the record, on the buffer laid out from
    // the same value.
    checkPaddingKept(output, rows, record.outRowBytes, used);
    return 0;
}
