// The settings the plug-in opens with: its factory "Default" preset, read
// from the parameter block its resources carry, so the tool's defaults
// follow the plug-in's wherever that block changes.
#pragma once

#include <array>
#include <cstdint>

#include "PlugInRun.h"
#include "plugin/settings/ParameterBlock.h"

// The packed block of the "Default" preset, byte for byte.
std::array<uint8_t, parameterBlockSize> factoryDefaultBlock();
// Its radius and detail, unpacked as the plug-in unpacks them.
SmoothSettings factoryDefaultSettings();
