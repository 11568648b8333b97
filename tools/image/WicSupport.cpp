/*
 * Shared WIC helpers: turning a failed HRESULT into a message, and joining COM before creating the
 * imaging factory.
 */
#include "WicSupport.h"

bool hresultFailed(HRESULT result, const std::string& what, std::string& error) {
    if (SUCCEEDED(result))
        return false;
    char code[16];
    // Prints eight hex digits, e.g. E_FAIL gives 0x80004005; ten characters plus terminator fit in
    // 16 bytes.
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
    error = what + " failed (" + code + ")";
    return true;
}

bool createFactory(ComRef<IWICImagingFactory>& factory, std::string& error) {
    // a thread already in the multithreaded apartment stays there
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return !hresultFailed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
                          "creating the imaging factory", error);
}
