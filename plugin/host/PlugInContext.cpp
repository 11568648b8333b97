#include "PlugInContext.h"

#include <cstring>

PlugInContext::PlugInContext(FilterRecord* record, const char* keyPath, uint8_t id, uint8_t tag,
                             const uint8_t* layoutTable, int32_t size)
    : filterRecord(record), layout(layoutTable), blockId(id), blockTag(tag), blockSize(size) {
    // no run may ever see settings that happened to be in memory
    std::memset(block, 0, sizeof block);
    std::memcpy(block, defaultParameterBlock, parameterBlockSize);
    if (record)
        planes = record->planes;
    if (keyPath) {
        // a longer path is cut rather than overrunning the key buffer
        std::strncpy(registryKey, keyPath, registryKeyLength - 1);
        registryKey[registryKeyLength - 1] = '\0';
    }
}
