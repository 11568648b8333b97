// Factory presets: parameter blocks the plug-in carries as resources of type 2000.
#pragma once

#include <windows.h>

#include <cstdint>

struct PlugInContext;

constexpr int factoryPresetType = 2000;

// Copies the named preset into block when the module carries it and it is valid.
bool loadFactoryPreset(HMODULE module, const char* name, const PlugInContext& context, uint8_t* block);
