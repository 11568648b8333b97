/*
 * Rebuilds the Default preset's parameter block from its 16-bit words, then unpacks radius and
 * detail from it with readParameter.
 */
#include "FactoryDefaults.h"

#include "FactoryDefaultPreset.h"

// The loop below fills the block two bytes a word, so the word table must be exactly the block's
// size.
static_assert(sizeof factoryDefaultPresetWords == parameterBlockSize, "a preset is one whole parameter block");

std::array<uint8_t, parameterBlockSize> factoryDefaultBlock() {
    std::array<uint8_t, parameterBlockSize> block{};
    // a resource script writes its words little-endian
    for (size_t i = 0; i < block.size() / 2; ++i) {
        // Low byte first: the word 0x1234 gives the bytes 0x34 then 0x12.
        block[2 * i] = static_cast<uint8_t>(factoryDefaultPresetWords[i] & 0xFF);
        block[2 * i + 1] = static_cast<uint8_t>(factoryDefaultPresetWords[i] >> 8);
    }
    return block;
}

SmoothSettings factoryDefaultSettings() {
    const std::array<uint8_t, parameterBlockSize> block = factoryDefaultBlock();
    SmoothSettings settings;
    settings.radius = readParameter(block.data(), ParameterLayout, parameterRadius);
    settings.detail = readParameter(block.data(), ParameterLayout, parameterDetail);
    return settings;
}
