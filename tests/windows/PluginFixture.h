// Loads the built plug-in file as a host does and calls its entry point.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "plugin/host/FilterRecord.h"

using EntryPoint = void (*)(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);

// Presses OK in a dialog of this thread if it is shown: Apply in the filter's
// dialog, OK in a message box.
inline BOOL CALLBACK pressOkIfShownDialog(HWND window, LPARAM) {
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(window))
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// Presses OK in every visible dialog of this thread.
inline void pressOkInShownDialogs() {
    EnumThreadWindows(GetCurrentThreadId(), pressOkIfShownDialog, 0);
}

// The plug-in file under test; set from the command line by the test main.
extern const char* pluginPath;

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA(pluginPath);
        ASSERT_NE(module, nullptr) << "cannot load " << pluginPath;
        entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "ENTRYPOINT")));
        ASSERT_NE(entry, nullptr);
        // hosts hand over a record larger than the fields a plug-in knows
        storage = std::make_unique<uint64_t[]>(256);
        record = reinterpret_cast<FilterRecord*>(storage.get());
        record->platformData = &platform;
    }
    void TearDown() override {
        if (module)
            FreeLibrary(module);
    }

    int16_t call(int16_t selector, void* argument) {
        intptr_t data = 0;
        int16_t result = 0x7FFF;
        entry(selector, static_cast<FilterRecord*>(argument), &data, &result);
        return result;
    }
    int16_t call(int16_t selector) { return call(selector, record); }

    // Describes an image and hands over buffers for it after the start selector.
    void describeImage(int width, int height, int planes, int16_t filterCase, bool withMask) {
        record->imageSize.h = static_cast<int16_t>(width);
        record->imageSize.v = static_cast<int16_t>(height);
        record->planes = static_cast<int16_t>(planes);
        record->filterCase = filterCase;
        record->haveMask = withMask ? 1 : 0;
    }
    void handOverBuffers() {
        const int width = record->imageSize.h, height = record->imageSize.v;
        const int planes = record->inHiPlane - record->inLoPlane + 1;
        input.assign(static_cast<size_t>(width) * height * planes, 90);
        output.assign(input.size(), 0);
        mask.assign(static_cast<size_t>(width) * height, 255);
        record->inData = input.data();
        record->outData = output.data();
        record->inRowBytes = record->outRowBytes = width * planes;
        if (record->haveMask) {
            record->maskData = mask.data();
            record->maskRowBytes = width;
        }
    }

    HMODULE module = nullptr;
    EntryPoint entry = nullptr;
    PlatformData platform = {nullptr};
    std::unique_ptr<uint64_t[]> storage;
    FilterRecord* record = nullptr;
    std::vector<uint8_t> input, output, mask;
};
