// The browser page: a backend for the surface on a 2D canvas and the page's DOM events,
// compiled with emscripten. The program's loop stays synchronous: its waits and its idle polls
// sleep through Asyncify, handing the page back to the browser, so the page stays responsive
// and does no work while nothing happens.
//
// The page side (page.js) builds the canvas, fits it to the window and forwards keys, the
// pointer, focus and visibility to the functions this backend exports; this backend turns
// them into key strings and mouse states through the shared key table and pointer rules.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/PointerTracker.h"
#include "platform/common/PollPacer.h"
#include "platform/web/PageLayout.h"
#include "surface/Backend.h"

// Queues a key string from the page, as a typed key is (the accessible layer's focus moves
// and presses). Nothing before the backend exists.
void pageKey(std::string key, bool repeat = false);

class WebBackend final : public Backend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool open(int width, int height, const std::string& title, std::string& why) override;
    // Uploads the page only when it differs from the one shown.
    void present(std::span<const std::uint32_t> pixels) override;
    // Sleeps until the next key or press when the program polls with nothing to do (PollPacer).
    void takeEvents(KeyBuffer& keys) override;
    void takeDueEvents(KeyBuffer& keys) override;
    MouseState mouse() override;
    std::uint64_t milliseconds() override;
    void sleep(int milliseconds) override;
    // Leaves the last picture dimmed under the ending notice; the program can be started
    // again from there. Never returns.
    [[noreturn]] void end(int code) override;

    // --- what the page reports ------------------------------------------------------------
    void keyString(std::string key, bool repeat = false);
    void pointer(PointerKind kind, int buttons, double deviceX, double deviceY);
    void pointerLeft();
    void otherContact(bool down);
    void setActive(bool active);
    // The viewport changed: where the picture and the fullscreen control go now.
    const PageLayout& relayout(int viewW, int viewH, int control, int margin, bool fullscreen);

private:
    void moveKeys(KeyBuffer& keys);

    int pageW_ = 800;
    int pageH_ = 600;
    // Keys typed since the last take, oldest first, each with its auto-repeat mark.
    std::deque<std::pair<std::string, bool>> pending_;
    PointerTracker pointer_;
    PageLayout layout_{};
    std::vector<std::uint32_t> shown_;  // the canvas's pixels, RGBA in memory order
    bool hasPicture_ = false;
    PollPacer pacer_;
    bool grabShown_ = false;  // the picture's pointer grabs: a press there takes a figure
};
