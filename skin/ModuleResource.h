// The bytes of a resource that a module carries, as both deliverables read them.
#pragma once

#include <windows.h>

struct ResourceBytes {
    const unsigned char* data = nullptr;
    DWORD size = 0;
};

// Empty (no data, size 0) when the resource is missing, empty or cannot be loaded.
ResourceBytes moduleResource(HMODULE module, const char* name, const char* type);
