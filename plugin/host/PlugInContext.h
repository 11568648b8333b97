// The record that ties one continue call together. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "plugin/host/FilterRecord.h"
#include "plugin/settings/ParameterBlock.h"

class FilterJob;
class DialogLink;

// The product's registry key below HKEY_CURRENT_USER.
constexpr const char* productRegistryKey = "Software\\Oakhurst\\Glissade";
constexpr int registryKeyLength = 100;

struct PlugInContext {
    PlugInContext(FilterRecord* record, const char* keyPath, uint8_t id, uint8_t tag, const uint8_t* layoutTable,
                  int32_t size);

    // Starts as the factory preset; the dialog loads the start-up preset and every preview run refills it.
    uint8_t block[blockBufferSize];
    FilterJob* job = nullptr;
    // the open dialog; none before it opens and after it closes, when runs are final
    DialogLink* dialog = nullptr;
    FilterRecord* filterRecord = nullptr;
    int32_t planes = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    const uint8_t* layout = nullptr;
    char registryKey[registryKeyLength] = {};
    uint8_t blockId = 0;
    uint8_t blockTag = 0;
    int32_t blockSize = 0;
    int32_t defaultPresetOffset = 2;
};

// Whether a block is one this invocation accepts.
inline bool isValidBlock(const PlugInContext& context, const uint8_t* block) {
    return isValidBlock(block, context.blockId);
}
