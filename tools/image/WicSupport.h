// What every user of the Windows Imaging Component needs: interfaces that
// release themselves, the imaging factory, and failures put into words.
#pragma once

#include <windows.h>
#include <wincodec.h>

#include <string>

// Releases a COM interface when it goes out of scope.
template <typename T>
struct ComRef {
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }

    T* p = nullptr;
};

// True (with `error` saying "what failed (0x...)") when `result` is a failure.
bool hresultFailed(HRESULT result, const std::string& what, std::string& error);

// Joins COM (in the apartment the caller already has, else a single-threaded
// one) and makes the factory.
bool createFactory(ComRef<IWICImagingFactory>& factory, std::string& error);
