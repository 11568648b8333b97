#include "FactoryDefaults.h"

#include "FactoryDefaultPreset.h"

static_assert(sizeof factoryDefaultPresetWords == parameterBlockSize, "a preset is one whole parameter block");

std::array<uint8_t, parameterBlockSize> factoryDefaultBlock() {
    std::array<uint8_t, parameterBlockSize> block{};
    // a resource script writes its words little-endian
    for (size_t i = 0; i < block.size() / 2; ++i) {
        block[2 * i] = static_cast<uint8_t>(factoryDefaultPresetWords[i] & 0xFF);
        block[2 * i + 1] = static_cast<uint8_t>(factoryDefaultPresetWords[i] >> 8);
    }
    return block;
}

SmoothSettings factoryDefaultSettings() {
    const std::array<uint8_t, parameterBlockSize> block = factoryDefaultBlock();
    SmoothSettings settings;
    int position = firstValueBit;
    for (const uint8_t* pair = ParameterLayout; *pair != layoutEnd; pair += 2) {
        int32_t value = 0;
        readBits(block.data(), position, pair[1], value);
        if (pair[0] == parameterRadius)
            settings.radius = value;
        if (pair[0] == parameterDetail)
            settings.detail = value;
    }
    return settings;
}
