// Sends a system command to the optikbank window, as a choice in its window menu does:
//   optik_menu_command.exe COMMAND   (decimal; exit 1 when no optikbank window is found)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    for (int tries = 0; tries < 100; ++tries) {
        if (HWND window = FindWindowW(L"optikbank", nullptr)) {
            PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(std::strtoul(argv[1], nullptr, 10)), 0);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}
