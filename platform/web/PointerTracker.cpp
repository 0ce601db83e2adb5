// Latching of presses and the rules for when the pointer reads as outside.
#include "platform/web/PointerTracker.h"

namespace {

// Pointer events set the current state and latch new presses, and poll() reads both and clears the
// latch, so a click that ends between two polls is still seen once.
constexpr MouseState outside{-1, -1, -1, -1, -1};
constexpr int knownButtons = 1 | 2 | 4;

}  // namespace

void PointerTracker::setActive(bool active)
{
    active_ = active;
    if (active) return;
    held_ = 0;
    pressed_ = 0;
}

void PointerTracker::update(PointerKind kind, bool onPicture, int x, int y, int buttons)
{
    buttons &= knownButtons;
    kind_ = kind;
    inside_ = onPicture;
    x_ = onPicture ? x : -1;
    y_ = onPicture ? y : -1;
    // The position is kept while inactive, but a button still down afterwards counts as new at the
    // next update.
    if (!active_) {
        held_ = 0;
        return;
    }
    // Held 1 and buttons 3 give 2, so only the added button latches.
    if (int newlyPressed = buttons & ~held_; newlyPressed != 0) {
        pressed_ |= newlyPressed;
        pressInside_ = onPicture;
        pressX_ = x_;
        pressY_ = y_;
        pressKind_ = kind;
    }
    held_ = buttons;
}

void PointerTracker::leave()
{
    inside_ = false;
    x_ = y_ = -1;
    // pressed_ stays, so a tap lifted before the poll still reports.
    held_ = 0;
}

MouseState PointerTracker::poll()
{
    const bool pressed = pressed_ != 0;
    const int buttons = held_ | pressed_;
    pressed_ = 0;
    if (!active_) return outside;
    // A latched press reports where it began, even if the pointer has since moved.
    if (pressed) {
        if (!pressInside_) return outside;
        return {pressX_, pressY_, 0, buttons, 0, pressKind_};
    }
    if (!inside_) return outside;
    return {x_, y_, 0, buttons, 0, kind_};
}
