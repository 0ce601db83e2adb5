// The Windows program, run as optikbank.exe runs it (the same command line), that also writes
// its window menu's items of the picture's modes on standard error: first each item's name
// ("item Lupe", UTF-8), then their check marks whenever they change: "modes " and one digit
// per item, 1 where it is checked ("modes 10"). Wine gives no process another's menus, so the
// end-to-end tests read them through this program.
//   optik_menu_probe.exe [the program's arguments]
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "platform/common/ModeChoices.h"
#include "platform/common/WideText.h"
#include "platform/windows/LanguageMenu.h"
#include "platform/windows/ProgramStart.h"
#include "platform/windows/WindowsProgram.h"

namespace {

// This process's optikbank window, once it shows: its system menu is complete by then (the
// window is made, its menu added, before the program's first frame shows it).
HWND ownWindow()
{
    for (;;) {
        for (HWND window = FindWindowExW(nullptr, nullptr, L"optikbank", nullptr); window;
             window = FindWindowExW(nullptr, window, L"optikbank", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(window)) return window;
        }
        Sleep(10);
    }
}

DWORD WINAPI watchMenu(void*)
{
    const HWND window = ownWindow();
    if (const HMENU system = GetSystemMenu(window, FALSE)) {
        for (std::size_t i = 0; i < modeChoices.size(); ++i) {
            wchar_t name[128] = {};
            if (GetMenuStringW(system, modeCommand(static_cast<int>(i)), name, 128, MF_BYCOMMAND) > 0)
                std::fprintf(stderr, "item %s\n", utf8Of(name).c_str());
        }
        std::fflush(stderr);
    }
    std::string said;
    for (;;) {
        std::string marks = "modes ";
        const HMENU system = GetSystemMenu(window, FALSE);
        for (std::size_t i = 0; i < modeChoices.size(); ++i) {
            const UINT state = system ? GetMenuState(system, modeCommand(static_cast<int>(i)), MF_BYCOMMAND)
                                      : static_cast<UINT>(-1);
            marks += state == static_cast<UINT>(-1) ? '-' : (state & MF_CHECKED) ? '1' : '0';
        }
        if (marks != said) {
            std::fprintf(stderr, "%s\n", marks.c_str());
            std::fflush(stderr);
            said = marks;
        }
        Sleep(10);
    }
}

}  // namespace

int wmain(int, wchar_t**)
{
    const std::vector<std::string> words = programArguments();
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const CommandLine line = readCommandLine(arguments, true);
    if (line.action != CommandAction::run) return 2;
    CreateThread(nullptr, 0, watchMenu, nullptr, 0, nullptr);
    return runWindowsProgram(line);
}
