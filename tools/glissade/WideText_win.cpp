/*
 * Converts text between UTF-8 and UTF-16 with the usual pair of Win32 calls: the first measures
 * the result and the second fills a string of exactly that size. It also turns a system error code
 * into UTF-8 words. Empty input, input longer than INT_MAX, or a conversion the system refuses
 * gives an empty string.
 */
#include "WideText_win.h"

#include <climits>

std::wstring wideOf(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX)
        return std::wstring();
    const int length = static_cast<int>(utf8.size());
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(count > 0 ? count : 0, L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), count);
    return wide;
}

std::string utf8Of(const wchar_t* wide, size_t length) {
    if (length == 0 || length > INT_MAX)
        return std::string();
    const int size = static_cast<int>(length);
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    std::string utf8(count > 0 ? count : 0, '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

std::string utf8Of(const std::wstring& wide) {
    return utf8Of(wide.data(), wide.size());
}

std::string windowsErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no text for the code, the number itself is given, as "error 5".
    std::string message = length > 0 ? utf8Of(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // System messages end in a line break and usually a full stop, so "Access is denied.\r\n"
    // becomes "Access is denied".
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}
