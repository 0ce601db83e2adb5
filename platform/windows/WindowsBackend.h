// The real window on Windows: a Win32 backend for the surface, on nothing but the system's
// own DLLs.
//
// Two threads. The process's main thread owns the window and handles its messages; the
// program runs on a thread of its own and reaches the window only through this backend. So
// the program's loop and waits go on while Windows runs its modal loop for a dragged or
// resized window, and the window is repainted and answers the desktop while the program
// waits. The window shows the visible page 1:1 at 800 x 600 and fills larger windows and,
// after F11, the whole screen (Escape leaves it): exact at whole multiples, sharp by the
// shared scaler in between, smooth below 1 x, letterboxed black; it opens at the largest
// whole multiple that the screen's scaling and work area allow. <windows.h> is seen only by
// the backend's own files (Win32Window.h, Win32Window.cpp, WindowsBackend.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/windows/LanguageMenu.h"
#include <span>
#include <string>

#include "surface/Backend.h"

class WindowsBackend final : public Backend {
public:
    WindowsBackend();
    ~WindowsBackend() override;
    WindowsBackend(const WindowsBackend&) = delete;
    WindowsBackend& operator=(const WindowsBackend&) = delete;

    // Runs the window's side on the calling thread until the process ends: starts program on
    // a thread of its own (the program attaches this backend and calls open, which creates
    // the window here) and handles the window's messages. Returns only when program returns
    // instead of ending the process through end; then with status 1.
    int run(void (*program)());
    // Before run: the languages the window's system menu offers.
    void offerLanguages(LanguageMenu menu);
    // Before run: the window answers UI Automation (screen readers) from the program's
    // accessible model, and takes their presses as keys.
    void speakToScreenReaders();

    // Called on the program's thread.
    bool open(int width, int height, const std::string& title, std::string& why) override;
    void present(std::span<const std::uint32_t> pixels) override;
    // Sleeps until the window's next input when called again at once with nothing pending
    // and no button held, so that a polling loop idles instead of spinning.
    void takeEvents(KeyBuffer& keys) override;
    void takeDueEvents(KeyBuffer& keys) override;
    MouseState mouse() override;
    std::uint64_t milliseconds() override;
    // Sleeps on a high-resolution waitable timer.
    void sleep(int milliseconds) override;
    // Closes the window and ends the process; safe also when the window never opened.
    [[noreturn]] void end(int code) override;

    struct Window;

private:
    std::unique_ptr<Window> window_;
};
