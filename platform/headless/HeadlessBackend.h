// A complete backend without a display: scripted keys and mouse states, a virtual clock,
// the last presented page kept for inspection, and an end that a test can observe.
//
// Script events carry a virtual time; takeEvents delivers those that are due. When a poll
// finds nothing due, the clock jumps to the next scripted event, so waiting costs no real
// time and a script plays out in order. A run that keeps polling with nothing left in the
// script fails with HeadlessStalled instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "surface/Backend.h"

// Thrown by HeadlessBackend::end: the process would end here with code.
struct ProcessEnded {
    int code;
};

struct HeadlessStalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessBackend final : public Backend {
public:
    // Script: a key string or a mouse state that arrives at virtual time atMs (now if earlier).
    void typeKey(std::string key, std::uint64_t atMs = 0);
    // The auto-repeat of a held key, marked as the platforms mark it.
    void typeRepeat(std::string key, std::uint64_t atMs);
    // A state with a button is a press of it; moveMouse moves the pointer with the buttons as
    // they are, as a drag does.
    void setMouse(MouseState state, std::uint64_t atMs = 0);
    void moveMouse(int x, int y, std::uint64_t atMs = 0);
    // Polls allowed to find an empty script before HeadlessStalled is thrown.
    void setStallLimit(int polls) { stallLimit_ = polls; }
    bool scriptDone() const { return script_.empty(); }
    // Makes the next open fail with why, so that the refusal path can be observed.
    void refuseOpen(std::string why) { refusal_ = std::move(why); }

    // What the window would show.
    const std::vector<std::uint32_t>& shown() const { return shown_; }
    int presentCount() const { return presents_; }
    bool opened() const { return opened_; }
    std::string title() const { return title_; }

    bool open(int width, int height, const std::string& title, std::string& why) override;
    void present(std::span<const std::uint32_t> pixels) override;
    void takeEvents(KeyBuffer& keys) override;
    // Only what is due now: the clock does not jump (a timed wait advances it by sleep).
    void takeDueEvents(KeyBuffer& keys) override;
    MouseState mouse() override;
    std::uint64_t milliseconds() override { return now_; }
    void sleep(int milliseconds) override;
    [[noreturn]] void end(int code) override;

private:
    struct Event {
        std::uint64_t at;
        bool isKey;
        std::string key;
        bool repeat = false;
        MouseState mouse;
        bool move = false;
    };
    void deliverDue(KeyBuffer& keys);
    void schedule(Event event);

    std::deque<Event> script_;
    MouseState mouse_{-1, -1, -1, -1, -1};
    std::vector<std::uint32_t> shown_;
    std::uint64_t now_ = 0;
    int presents_ = 0;
    int idlePolls_ = 0;
    int stallLimit_ = 1000000;
    bool opened_ = false;
    std::string title_;
    std::string refusal_;
    int heldButtons_ = 0;
    bool pressed_ = false;  // pressed since the last mouse(), so no click is lost
};
