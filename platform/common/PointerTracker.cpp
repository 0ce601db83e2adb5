// Latching of presses and the rules for when the pointer reads as outside.
#include "platform/common/PointerTracker.h"

namespace {

constexpr int knownButtons = 1 | 2 | 4;

}  // namespace

void PointerTracker::setFocused(bool focused)
{
    focused_ = focused;
    if (!focused) held_ = 0;
}

void PointerTracker::moveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void PointerTracker::moveTo(PointerKind kind, int x, int y)
{
    kind_ = kind;
    moveTo(x, y);
}

bool PointerTracker::press(PointerKind kind, int mask, int x, int y)
{
    moveTo(kind, x, y);
    if (!focused_ || mask == 0) return false;
    held_ |= mask;
    pressed_ |= mask;
    pressX_ = x;
    pressY_ = y;
    pressKind_ = kind;
    return true;
}

void PointerTracker::leave()
{
    inside_ = false;
    moveTo(-1, -1);
    held_ = 0;
}

void PointerTracker::follow(PointerKind kind, bool inside, int x, int y, int buttons)
{
    buttons &= knownButtons;
    setInside(inside);
    moveTo(kind, x, y);
    // Only newly held buttons are pressed: with 1 held and buttons 3, the mask is 2. Pressing
    // again for a button already held would latch a second press on a mere move.
    press(kind, buttons & ~held_, x, y);
    release(held_ & ~buttons);
}

PointerTracker::Reading PointerTracker::take()
{
    const bool pressed = pressed_ != 0;
    const int buttons = held_ | pressed_;
    pressed_ = 0;
    // The latched press is answered before focus and place are checked, so a click survives the
    // window losing focus before the poll. Its buttons include held_, as another button may still
    // be down.
    if (pressed) return {true, pressX_, pressY_, buttons, pressKind_};
    if (!focused_ || !inside_) return {false, -1, -1, -1, kind_};
    return {true, x_, y_, buttons, kind_};
}
