// The pointer as the program's polls see it, from a window's pointer and focus events taken
// in the order they happened, so that a press is judged by the focus and place it had when it
// happened, not by what followed before the poll. Every backend feeds its events here and maps
// what a poll reads onto the page; platform-free, so that the rule is tested without a window.
//
// A press is latched until the next poll, which sees it held at the place where it happened,
// however short it was: also when the pointer has moved on or off the window, or the window
// has lost the focus since. A press while the window is not active is none of the program's.
// Without a press to report, a poll reads -1 everywhere while the window is not active or the
// pointer is not over it.
//
// Every press acts, as every key does: a button pressed again before a poll has seen its
// earlier press (two taps within one of the loop's pauses) queues that earlier press, and the
// polls that follow see the queued presses one each, in order, before the latched one; once
// they are through, a poll reads the buttons as they are. So a quick tap is one reading held
// and a held button goes on reading held. Presses of different buttons between two polls
// still meet in one reading, as buttons pressed together.
//
// A release of a button that a poll has seen held is latched too: the next poll sees the
// pointer where it came up, so a drag ends where it was let go, also when the pointer (a
// lifted finger) is gone before that poll.
#pragma once

#include <array>
#include <cstddef>

#include "surface/KeyBuffer.h"
#include "surface/Surface.h"

class PointerTracker {
public:
    // What one poll sees, in the backend's own coordinates (window or page pixels).
    struct Reading {
        bool seen;   // false: the poll reads -1 everywhere
        int x;
        int y;
        // 1 left or contact, 2 right, 4 middle: held now or pressed since the poll before;
        // for a queued press, those down with it
        int buttons;
        PointerKind kind;  // of the press seen, or else of the last pointer that moved
        bool pressed = false;  // a press seen here for the first time
    };

    // The window gained or lost the focus. Losing it releases the held buttons; a press made
    // before, while the window was active, still counts once.
    void setFocused(bool focused);
    // Forgets every press that no poll has seen yet.
    void dropPress()
    {
        pressed_ = 0;
        queued_ = 0;
        releaseSeen_ = false;
    }
    // The pointer came over the window (or the part of it that counts) or left it.
    void setInside(bool inside) { inside_ = inside; }
    // The pointer moved to (x, y); with a kind, a pointer of that kind did.
    void moveTo(int x, int y);
    void moveTo(PointerKind kind, int x, int y);
    // The buttons of mask went down at (x, y), where the pointer now is. True when the press
    // is latched for a poll: the window is active and mask names a button.
    bool press(PointerKind kind, int mask, int x, int y);
    // The buttons of mask went up; a latched press stays for its poll.
    void release(int mask);
    // No button is held any more: the system took the pointer.
    void releaseAll() { held_ = 0; }
    // The pointer is gone (a finger lifted, the mouse off the page): nothing is held there.
    void leave();
    // Another finger came down beside the one that holds (true) or went up again (false).
    // While one is down with it, the first reads as holding button 2 too: two fingers press
    // no control and drag nothing (a pinch is no drag).
    void otherContact(bool down);
    // A pointer event that tells the buttons held after it (1, 2, 4; others are ignored), as
    // a browser does: a button not held before is a press there, one held before and not now
    // is released.
    void follow(PointerKind kind, bool inside, int x, int y, int buttons);

    // What one poll sees: the oldest queued press, or else the latched presses, which it
    // clears.
    Reading take();
    // The same as a surface mouse state: toPage(x, y, pageX, pageY) maps the reading's point
    // onto the page and returns false when it lies off the picture, which reads as -1.
    template <class ToPage>
    MouseState poll(ToPage toPage)
    {
        const Reading seen = take();
        int x = -1;
        int y = -1;
        if (!seen.seen || !toPage(seen.x, seen.y, x, y)) return {-1, -1, -1, -1, -1};
        return {x, y, 0, seen.buttons, 0, seen.kind, seen.pressed};
    }

    // A press, or the release that ends a drag, waits for a poll: the loop must not sleep
    // before it has seen it.
    bool pressPending() const { return pressed_ != 0 || queued_ != 0 || releaseSeen_; }
    // A button is held, or a press waits for a poll.
    bool buttonDown() const { return held_ != 0 || pressPending(); }
    // The buttons held now.
    int heldButtons() const { return held_; }

private:
    bool focused_ = false;
    bool inside_ = false;
    int x_ = -1;
    int y_ = -1;
    PointerKind kind_ = PointerKind::mouse;
    int held_ = 0;
    int pressed_ = 0;  // presses not yet seen by a poll
    int pressX_ = -1;  // where the last of them happened
    int pressY_ = -1;
    PointerKind pressKind_ = PointerKind::mouse;
    int otherContacts_ = 0;
    bool releaseSeen_ = false;  // a seen held button came up since the last poll, here:
    int releaseX_ = -1;
    int releaseY_ = -1;
    // Presses taken off the latch by a press of the same button, oldest first; as many wait
    // as keys do, and a press queued onto a full queue drops the oldest.
    static constexpr std::size_t queueCapacity = KeyBuffer::capacity;
    std::array<Reading, queueCapacity> queue_{};
    std::size_t head_ = 0;
    std::size_t queued_ = 0;
};
