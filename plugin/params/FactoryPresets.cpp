#include "FactoryPresets.h"

#include <cstring>

#include "plugin/host/PlugInContext.h"
#include "plugin/params/ParameterBlock.h"

bool loadFactoryPreset(HMODULE module, const char* name, const PlugInContext& context, uint8_t* block) {
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(factoryPresetType));
    if (!found || SizeofResource(module, found) < static_cast<DWORD>(parameterBlockSize))
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;
    uint8_t candidate[parameterBlockSize];
    std::memcpy(candidate, bytes, parameterBlockSize);
    if (!isValidBlock(context, candidate))
        return false;
    std::memcpy(block, candidate, parameterBlockSize);
    return true;
}
