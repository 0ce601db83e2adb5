#include "platform/windows/ProgramFile.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/common/WideText.h"

std::wstring programFile()
{
    // A path longer than the buffer comes back cut to its size: the buffer grows until it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string programPath()
{
    const std::wstring file = programFile();
    return file.empty() ? std::string("optikbank") : utf8Of(file);
}
