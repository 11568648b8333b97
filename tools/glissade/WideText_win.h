// Windows speaks UTF-16; the tool's shared code keeps names and messages in
// UTF-8. These convert at the boundary, and put Windows' error codes into words.
#pragma once

#include <windows.h>

#include <string>

std::wstring wideOf(const std::string& utf8);
std::string utf8Of(const wchar_t* wide, size_t length);
std::string utf8Of(const std::wstring& wide);
// The system's text for an error code (GetLastError), without its line end.
std::string windowsErrorText(DWORD code);
