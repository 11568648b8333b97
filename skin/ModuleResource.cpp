/*
 * Finds, sizes, loads and locks the resource in turn. Each step runs only when the one before it
 * succeeded, so any failure, or a size of zero, yields the empty result.
 */
#include "skin/ModuleResource.h"

ResourceBytes moduleResource(HMODULE module, const char* name, const char* type) {
    ResourceBytes bytes;
    HRSRC found = FindResourceA(module, name, type);
    const DWORD size = found ? SizeofResource(module, found) : 0;
    HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data) {
        bytes.data = static_cast<const unsigned char*>(data);
        bytes.size = size;
    }
    return bytes;
}
