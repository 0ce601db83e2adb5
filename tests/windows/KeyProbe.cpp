// A Windows program on the real Win32 backend that writes what the program would read: every
// key string as hex bytes ("key ff48") and every change of the polled mouse state
// ("mouse x y buttons kind"), one line each on standard error. The key "t" makes it work on
// its own for three seconds, writing "tick N" every 100 ms; the key "e" ends it with status 0. The end-to-end tests drive it with real X input under Wine.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows/ProgramFile.h"
#include "platform/windows/WindowsBackend.h"
#include "surface/Surface.h"

namespace {

void writeKey(const std::string& key)
{
    std::string line = "key ";
    for (unsigned char byte : key) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        line += hex;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void probe()
{
    openSurface(800, 600, 32, 4);
    setPages(0, 0);
    drawLine(0, 0, 799, 599, 0xFF808080, filledBox, solidStyle, bothAbsolute);
    std::fprintf(stderr, "ready\n");
    std::fflush(stderr);
    MouseState last{-2, -2, -2, -2, -2};
    for (;;) {
        std::string key = readKey();
        if (!key.empty()) writeKey(key);
        if (key == "e") endProcess(0);
        // "t": three seconds of the program's own work, a line every 100 ms.
        for (int tick = 1; key == "t" && tick <= 30; ++tick) {
            timedWait(100);
            std::fprintf(stderr, "tick %d\n", tick);
            std::fflush(stderr);
        }
        MouseState now = pollMouse();
        if (now.x != last.x || now.y != last.y || now.buttons != last.buttons) {
            std::fprintf(stderr, "mouse %d %d %d %d\n", now.x, now.y, now.buttons,
                         static_cast<int>(now.kind));
            std::fflush(stderr);
            last = now;
        }
    }
}

}  // namespace

int main()
{
    static WindowsBackend window;
    attachBackend(&window);
    setProgramName(programPath());
    return window.run(probe);
}
