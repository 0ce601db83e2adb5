#include "platform/windows/ProgramStart.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>

#include "platform/common/LanguageMemory.h"

namespace {

std::string utf8Of(const wchar_t* wide)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    text.pop_back();  // the terminator
    return text;
}

std::wstring wideOf(std::string_view text)
{
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

bool writeAll(HANDLE out, const void* data, DWORD size)
{
    DWORD written = 0;
    return WriteFile(out, data, size, &written, nullptr) && written == size;
}

}  // namespace

std::vector<std::string> programArguments()
{
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc && __wargv; ++i) arguments.push_back(utf8Of(__wargv[i]));
    return arguments;
}

void tell(std::string_view text, bool fault)
{
    // A file or a pipe takes the bytes as they are.
    const HANDLE out = GetStdHandle(fault ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const DWORD type = out && out != INVALID_HANDLE_VALUE ? GetFileType(out) : FILE_TYPE_UNKNOWN;
    if ((type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) &&
        writeAll(out, text.data(), static_cast<DWORD>(text.size())))
        return;
    // A program of the window subsystem gets no console of its own: it writes into the one it
    // was started from, wide, so that every language's letters show.
    const std::wstring wide = wideOf(text);
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        DWORD written = 0;
        const bool said = console != INVALID_HANDLE_VALUE &&
                          WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        if (said) return;
    }
    MessageBoxW(nullptr, wide.c_str(), L"optikbank", MB_OK | (fault ? MB_ICONWARNING : MB_ICONINFORMATION));
}

namespace {

// %APPDATA%\optikbank\language, in UTF-8, since a user's folder may carry any letters; empty
// without APPDATA.
std::string languageFile()
{
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData) return {};
    return utf8Of(appData) + "\\optikbank\\language";
}

}  // namespace

std::optional<Language> rememberedLanguage()
{
    const std::string file = languageFile();
    return file.empty() ? std::nullopt : rememberedLanguageAt(file);
}

void rememberLanguage(Language language)
{
    const std::string file = languageFile();
    if (file.empty()) return;
    CreateDirectoryW(wideOf(file.substr(0, file.rfind('\\'))).c_str(), nullptr);
    rememberLanguageAt(file, language);
}

bool systemHighContrast()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != 0 &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
