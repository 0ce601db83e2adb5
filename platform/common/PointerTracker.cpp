// Latching and queueing of presses and the rules for when the pointer reads as outside.
#include "platform/common/PointerTracker.h"

namespace {

constexpr int knownButtons = 1 | 2 | 4;

}  // namespace

void PointerTracker::setFocused(bool focused)
{
    focused_ = focused;
    if (focused) return;
    held_ = 0;
    releaseSeen_ = false;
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
    if ((pressed_ & mask) != 0) {
        // The earlier press of this button is over, unseen: it waits for a poll of its own,
        // with the buttons that were down with it.
        if (queued_ == queueCapacity) {
            head_ = (head_ + 1) % queueCapacity;
            --queued_;
        }
        queue_[(head_ + queued_) % queueCapacity] = {true, pressX_, pressY_, pressed_ | held_, pressKind_, true};
        ++queued_;
        pressed_ = 0;
    }
    held_ |= mask;
    pressed_ |= mask;
    releaseSeen_ = false;
    pressX_ = x;
    pressY_ = y;
    pressKind_ = kind;
    return true;
}

void PointerTracker::release(int mask)
{
    if ((mask & 1) != 0) otherContacts_ = 0;
    // Only a button that some poll saw held has a drag to end; a tap shorter than a poll is
    // seen as its press alone.
    if ((held_ & mask & ~pressed_) != 0 && queued_ == 0) {
        releaseSeen_ = true;
        releaseX_ = x_;
        releaseY_ = y_;
    }
    held_ &= ~mask;
}

void PointerTracker::otherContact(bool down)
{
    constexpr int contact = 1;
    constexpr int beside = 2;
    if (!down) {
        if (otherContacts_ > 0 && --otherContacts_ == 0) held_ &= ~beside;
        return;
    }
    // Beside none, the next finger will be the first.
    if ((held_ & contact) == 0 || otherContacts_++ > 0) return;
    // Seen as a press of its own where the first finger is, which lets go of its drag.
    held_ |= beside;
    pressed_ |= beside;
    pressX_ = x_;
    pressY_ = y_;
    releaseSeen_ = false;
}

void PointerTracker::leave()
{
    otherContacts_ = 0;
    inside_ = false;
    moveTo(-1, -1);
    held_ = 0;
}

void PointerTracker::follow(PointerKind kind, bool inside, int x, int y, int buttons)
{
    buttons &= knownButtons;
    if (otherContacts_ > 0 && (buttons & 1) != 0) buttons |= 2;
    if ((buttons & 1) == 0) otherContacts_ = 0;
    setInside(inside);
    moveTo(kind, x, y);
    press(kind, buttons & ~held_, x, y);
    release(held_ & ~buttons);
}

PointerTracker::Reading PointerTracker::take()
{
    if (queued_ != 0) {
        const Reading oldest = queue_[head_];
        head_ = (head_ + 1) % queueCapacity;
        --queued_;
        return oldest;
    }
    const bool pressed = pressed_ != 0;
    const int buttons = held_ | pressed_;
    pressed_ = 0;
    if (pressed) return {true, pressX_, pressY_, buttons, pressKind_, true};
    if (releaseSeen_) {
        releaseSeen_ = false;
        if (focused_ && releaseX_ >= 0) return {true, releaseX_, releaseY_, held_, kind_};
    }
    if (!focused_ || !inside_) return {false, -1, -1, -1, kind_};
    return {true, x_, y_, buttons, kind_};
}
