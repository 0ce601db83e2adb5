// Keys, mouse, timed waits and the end of the process. Every poll also keeps the window
// up to date with the visible page.
#include <cstdlib>

#include "surface/Backend.h"
#include "surface/SurfaceState.h"

namespace {

constexpr int checkedWaitMinimum = 100;
constexpr int waitSlice = 50;

// Takes the window's events and shows what was drawn on the visible page.
void pump(bool due)
{
    SurfaceState& s = surfaceState();
    if (!s.backend) return;
    // In the SDL backend takeEvents may idle briefly for a polling loop, while takeDueEvents
    // returns at once, so timed waits use the latter.
    if (due)
        s.backend->takeDueEvents(s.keys);
    else
        s.backend->takeEvents(s.keys);
    presentIfDirty();
}

}  // namespace

std::string readKey()
{
    SurfaceState& s = surfaceState();
    pump(false);
    // Presses counted up to here no longer cut short a later timedWait.
    s.seenArrivals = s.keys.arrivals();
    // Must come before pop, which moves the next key to the front.
    s.lastKeyRepeat = s.keys.frontIsRepeat();
    return s.keys.pop();
}

bool lastKeyRepeated() { return surfaceState().lastKeyRepeat; }

ArrivedKey readArrivedKey()
{
    SurfaceState& s = surfaceState();
    pump(true);
    s.seenArrivals = s.keys.arrivals();
    const bool repeat = s.keys.frontIsRepeat();
    return {s.keys.pop(), repeat};
}

// Puts back a key from readArrivedKey without raising the arrival count, so it ends no wait; the
// empty string means no key was waiting.
void unreadKey(ArrivedKey key)
{
    if (key.key.empty()) return;
    surfaceState().keys.pushFront(std::move(key.key), key.repeat);
}

MouseState pollMouse()
{
    SurfaceState& s = surfaceState();
    pump(false);
    if (!s.backend) return {-1, -1, -1, -1, -1};
    return s.backend->mouse();
}

void timedWait(int milliseconds)
{
    SurfaceState& s = surfaceState();
    presentIfDirty();
    if (!s.backend || milliseconds <= 0) return;
    Backend& backend = *s.backend;
    const std::uint64_t deadline = backend.milliseconds() + static_cast<std::uint64_t>(milliseconds);
    auto remaining = [&] {
        std::uint64_t now = backend.milliseconds();
        // Compared before subtracting, since the unsigned difference would wrap past the deadline.
        return now >= deadline ? 0 : static_cast<int>(deadline - now);
    };
    if (milliseconds >= checkedWaitMinimum) {
        // A wait of 120 ms checks at about 120 and 70 ms left, then sleeps the last 20 unchecked.
        while (remaining() > waitSlice) {
            pump(true);
            // The key itself stays buffered for the next read.
            if (s.keys.arrivals() != s.seenArrivals) {
                s.seenArrivals = s.keys.arrivals();
                return;
            }
            backend.sleep(waitSlice);
        }
    }
    if (int rest = remaining(); rest > 0) backend.sleep(rest);
}

void endProcess(int code)
{
    SurfaceState& s = surfaceState();
    if (s.backend) s.backend->end(code);
    // Reached when there is no backend, or if its end returns.
    std::exit(code);
}
