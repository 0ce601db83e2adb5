// The pointer as the program's polls see it, from the browser's pointer, focus and visibility
// events. Platform-free, so that the latching can be tested without a browser.
//
// A press is latched until the next poll, which sees it held at the place where it happened,
// however short the tap was. While the page is hidden or without focus, and while the pointer
// is off the picture, a poll reads -1 everywhere. A press while the page is inactive is none
// of the program's.
#pragma once

#include "surface/Surface.h"

class PointerTracker {
public:
    // The page gained or lost the focus, or was hidden or shown. Losing it releases the buttons.
    void setActive(bool active);
    // A pointer event: onPicture with (x, y) the page pixel under the pointer, buttons the
    // buttons held after the event (1 left or contact, 2 right, 4 middle). A button that was
    // not held before is a press.
    void update(PointerKind kind, bool onPicture, int x, int y, int buttons);
    // The pointer left the page (a finger lifted, the mouse gone off the window).
    void leave();
    // What one poll sees; clears the latched presses.
    MouseState poll();
    // A press waits for a poll.
    bool pressPending() const { return pressed_ != 0; }
    // A button is held, or a press waits for a poll.
    bool buttonDown() const { return held_ != 0 || pressed_ != 0; }

private:
    bool active_ = false;
    bool inside_ = false;
    int x_ = -1;
    int y_ = -1;
    PointerKind kind_ = PointerKind::mouse;
    int held_ = 0;
    int pressed_ = 0;       // presses not yet seen by a poll
    bool pressInside_ = false;
    int pressX_ = -1;
    int pressY_ = -1;
    PointerKind pressKind_ = PointerKind::mouse;
};
