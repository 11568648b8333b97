// The preset list of the filter dialog: user presets from the registry, the
// factory presets the plug-in carries, and the entry that opens the preset
// dialog. The list is a combo box child of the dialog whose frame is given.
//
// The main dialog calls fillPresetList(frame, 1033) while it initialises
// (the first fill also loads the start-up preset) and selectPreset(context,
// selection) when the list reports CBN_SELCHANGE. It leaves the frame
// context's presetListId alone: the first fill stores it.
#pragma once

#include <windows.h>

#include <cstdint>

class SkinFrame;
struct PlugInContext;

constexpr int presetListSize = 1000;

// User and factory presets added by the last fillPresetList; the save entry does not count.
extern int32_t listedPresetCount;

// Called after a preset has been loaded into the context's block, unpacked and
// pushed to the controls. The main dialog fills it in to request a new preview
// (recomputePending and a WM_PAINT), but only once its preview area exists and
// has started: the start-up preset is shown by the first paint anyway.
extern void (*presetLoadedHook)(PlugInContext& context);

// (Re)fills the list listId of the frame's dialog; a new id loads the start-up preset.
void fillPresetList(SkinFrame& frame, int listId);

// Acts on list entry index: loads a user or factory preset or runs the preset
// dialog. -1 loads the start-up preset.
void selectPreset(PlugInContext& context, int index);

// The text of entry index of list when it fits in size bytes; false otherwise.
bool presetListText(HWND list, int index, char* text, int size);

// Bytes of a preset as the context stores them, limited to the preset buffers.
int presetDataSize(const PlugInContext& context);
