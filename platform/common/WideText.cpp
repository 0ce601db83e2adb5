/*
 * Each conversion calls Windows twice, first to measure the result, then to fill a string of
 * exactly that length.
 */
#include "platform/common/WideText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

std::wstring wideOf(std::string_view utf8)
{
    const int size = static_cast<int>(utf8.size());
    // Windows fails on a zero size, so empty text skips the call; an explicit size also keeps a
    // terminator out of the count.
    const int length = size > 0 ? MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0) : 0;
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Of(std::wstring_view wide)
{
    const int size = static_cast<int>(wide.size());
    const int length =
        size > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr) : 0;
    if (length <= 0) return {};
    // Counted in bytes: the single unit U+20AC needs three.
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string utf8Of(const wchar_t* wide)
{
    // Building the view reads up to the terminator, so null must be caught first.
    return wide ? utf8Of(std::wstring_view(wide)) : std::string();
}
