// A user preset as the registry hands it back, name and data of any length and
// content, through every portable step it takes: its list entry (a prefix
// that says whether its block holds), the name cleaned for display and turned
// into a resource name, its line in an exported registry script, and its
// block unpacked into the job's values as loading it does.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"
#include "plugin/settings/PresetNames.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

// The stored name in a list entry's buffer, as the registry reader leaves it:
// cut to the buffer and ended by a zero.
void nameEntry(FuzzedDataProvider& input, char (&name)[prefixBufferSize]) {
    const std::string stored = input.ConsumeRandomLengthString(2 * prefixBufferSize);
    const size_t length = stored.size() < sizeof name - 1 ? stored.size() : sizeof name - 1;
    std::memcpy(name, stored.data(), length);
    name[length] = '\0';
}

void checkEntry(const char* name, bool valid) {
    const size_t length = strnlen(name, prefixBufferSize);
    fuzzCheck(length < prefixBufferSize, "list entry ended within its buffer");
    fuzzCheck(name[0] == (valid ? validPresetPrefix : invalidPresetPrefix), "list entry starts with its mark");
}

void checkScriptLine(const char* name, const uint8_t* data, int length) {
    std::string line;
    const bool written = registryScriptLine(name, data, length, line);
    fuzzCheck(written == (std::strpbrk(name, "\r\n") == nullptr), "a script line for every name without a line break");
    if (!written) {
        fuzzCheck(line.empty(), "nothing written for a refused name");
        return;
    }
    fuzzCheck(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0, "script line ends in CRLF");
    fuzzCheck(line.find_first_of("\r\n") == line.size() - 2, "script line is one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    char name[prefixBufferSize] = {};
    nameEntry(input, name);
    const std::vector<uint8_t> stored = input.ConsumeRemainingBytes<uint8_t>();
    // the registry reader hands over at most a block, zero-filled after what was stored
    uint8_t block[blockBufferSize] = {};
    if (!stored.empty())
        std::memcpy(block, stored.data(),
                    stored.size() < size_t(parameterBlockSize) ? stored.size() : size_t(parameterBlockSize));

    checkScriptLine(name, block, parameterBlockSize);

    PlugInContext context(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    const bool valid = isValidBlock(context, block);
    char entry[prefixBufferSize];
    std::memcpy(entry, name, sizeof entry);
    prefixName(entry, sizeof entry, valid ? validPresetPrefix : invalidPresetPrefix);
    checkEntry(entry, valid);
    stripPresetPrefix(entry);
    fuzzCheck(strnlen(entry, sizeof entry) < sizeof entry, "display name ended within its buffer");
    resourceNameFromDisplayName(entry);
    fuzzCheck(strnlen(entry, sizeof entry) < sizeof entry, "resource name ended within its buffer");

    // loading takes the block only when it holds, but the unpacking must
    // stand any bytes: a later version's block, or one spoilt on disk
    std::memcpy(context.block, block, parameterBlockSize);
    FilterJob job(&context);
    job.syncParameters(false);
    for (int pair = 0; ParameterLayout[2 * pair] != layoutEnd; ++pair) {
        const int index = ParameterLayout[2 * pair];
        const int width = ParameterLayout[2 * pair + 1];
        fuzzCheck(job.parameterValues[index] >= 0 && job.parameterValues[index] < (1 << width),
                  "an unpacked value fits its bits");
    }
    job.detach();
    return 0;
}
