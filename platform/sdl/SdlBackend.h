// The real window: an SDL2 backend for the surface. It shows the visible page in a
// resizable desktop window (1:1 at 800 x 600, filling larger or smaller windows and the
// screen in fullscreen with its aspect kept, letterboxed, sharp), turns keyboard events into code page 437 key strings and the
// pointer into the surface's mouse state, and sleeps instead of spinning while the program
// polls with nothing happening. Where the desktop has an accessibility bus, the window is
// published to screen readers (AtspiLayer.h). SDL itself is seen only by SdlBackend.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "surface/Backend.h"

class SdlBackend final : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(int width, int height, const std::string& title, std::string& why) override;
    void present(std::span<const std::uint32_t> pixels) override;
    // Paced by the shared rule (PollPacer): sleeps until the window's next event when the
    // loop polls with nothing to do, and waits a moment at most when a button is held and a
    // whole pass went by without the program's own wait, so that a loop never spins.
    void takeEvents(KeyBuffer& keys) override;
    void takeDueEvents(KeyBuffer& keys) override;
    MouseState mouse() override;
    std::uint64_t milliseconds() override;
    void sleep(int milliseconds) override;
    // Safe also when the window never opened.
    [[noreturn]] void end(int code) override;

private:
    struct Window;
    static void waitForEvent(Window& w, KeyBuffer& keys, int timeoutMs);
    std::unique_ptr<Window> window_;
};

// --- key translation, free of SDL so that it can be tested on its own --------------------

// The key string of a pressed key that types no text, by the key's USB HID usage id (the
// scan code SDL reports), through the shared key table (platform/common/KeyTable.h).
std::string keyStringOfUsage(int usage, bool numLock, bool shift = false);
