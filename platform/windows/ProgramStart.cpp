#include "platform/windows/ProgramStart.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <initializer_list>

#include "platform/common/LanguageMemory.h"
#include "platform/common/WideText.h"

namespace {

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

namespace {

enum class Written { yes, failed, nowhere };

// A file, a pipe or a device such as NUL takes the bytes as they are; a console takes them
// wide, so that every language's letters show. No handle, or one that is closed, is no
// output: nobody asked for the text there.
Written writeTo(HANDLE out, std::string_view text)
{
    if (!out || out == INVALID_HANDLE_VALUE) return Written::nowhere;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = wideOf(text);
        DWORD written = 0;
        return WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)
                   ? Written::yes : Written::failed;
    }
    if (writeAll(out, text.data(), static_cast<DWORD>(text.size()))) return Written::yes;
    return GetLastError() == ERROR_INVALID_HANDLE ? Written::nowhere : Written::failed;
}

bool isHandle(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE) return false;
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

// Only a start by hand, from Explorer or a shortcut, has nowhere else to show the text: its
// starter gave it no standard handle at all (a script's redirection, a deployment tool's
// NUL or a service's pipes give some), nor a console, and a person sits at its desktop (a
// service's or a scheduled task's window station is invisible, and a box there would wait
// for ever).
bool startedByHand()
{
    STARTUPINFOW start{};
    start.cb = sizeof start;
    GetStartupInfoW(&start);
    if (start.dwFlags & STARTF_USESTDHANDLES) return false;
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        if (isHandle(GetStdHandle(which))) return false;
    USEROBJECTFLAGS station{};
    DWORD size = 0;
    return GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &station, sizeof station, &size) &&
           (station.dwFlags & WSF_VISIBLE);
}

}  // namespace

bool tell(std::string_view text, bool fault)
{
    const Written written = writeTo(GetStdHandle(fault ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), text);
    if (written != Written::nowhere) return written == Written::yes;
    // A program of the window subsystem gets no console of its own: it writes into the one it
    // was started from.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        const Written said = writeTo(console, text);
        const DWORD why = GetLastError();
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        SetLastError(why);
        if (said != Written::nowhere) return said == Written::yes;
    }
    if (startedByHand())
        MessageBoxW(nullptr, wideOf(text).c_str(), L"optikbank",
                    MB_OK | (fault ? MB_ICONWARNING : MB_ICONINFORMATION));
    return true;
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
