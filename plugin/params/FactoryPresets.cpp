/*
 * Loads a factory preset from the module's resources; the first parameterBlockSize bytes are
 * checked in a local copy, so block stays untouched when the resource is short or invalid.
 */
#include "FactoryPresets.h"

#include <cstring>

#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"
#include "skin/ModuleResource.h"

bool loadFactoryPreset(HMODULE module, const char* name, const PlugInContext& context, uint8_t* block) {
    const ResourceBytes bytes = moduleResource(module, name, MAKEINTRESOURCEA(factoryPresetType));
    if (bytes.size < static_cast<DWORD>(parameterBlockSize))
        return false;
    uint8_t candidate[parameterBlockSize];
    std::memcpy(candidate, bytes.data, parameterBlockSize);
    if (!isValidBlock(context, candidate))
        return false;
    std::memcpy(block, candidate, parameterBlockSize);
    return true;
}
