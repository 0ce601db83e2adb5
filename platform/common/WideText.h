// Text between the program's UTF-8 and the UTF-16 of Windows' wide functions, for the Windows
// backend and the Windows side of what the platforms share; built for Windows only. Invalid
// input becomes U+FFFD, never an error: what is converted is shown or passed on, not checked.
#pragma once

#include <string>
#include <string_view>

std::wstring wideOf(std::string_view utf8);
std::string utf8Of(std::wstring_view wide);
// A terminated wide string (an argument, a BSTR); a null pointer is the empty text.
std::string utf8Of(const wchar_t* wide);
