// Starts a program as Explorer does on a double-click: no standard handles, no console to
// write into, the starter itself a window program; ends with the program's exit status.
//   optik_start_by_hand.exe PROGRAM [WORDS...]   (the words are passed on as they are)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

int main()
{
    if (__argc < 2 || !__wargv) return 120;
    std::wstring line = L"\"" + std::wstring(__wargv[1]) + L"\"";
    for (int i = 2; i < __argc; ++i) line += L" " + std::wstring(__wargv[i]);
    // What the program inherits: no handle at all.
    for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) SetStdHandle(which, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(__wargv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &started))
        return 121;
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 122;
    GetExitCodeProcess(started.hProcess, &status);
    return static_cast<int>(status);
}
