// The program's entry on Windows: the Win32 window as the surface's backend, the executable's
// name for the window's title, then the program itself on a thread of its own while this
// thread looks after the window. The command line is ignored.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "app/Frame.h"
#include "platform/windows/WindowsBackend.h"
#include "surface/Surface.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    static WindowsBackend window;
    attachBackend(&window);
    setProgramName(programPath());
    return window.run(runProgram);
}
