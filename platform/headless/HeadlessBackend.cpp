// The backend without a display: a script of timed input, a virtual clock, the last
// presented page, and an end that throws.
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

namespace {

constexpr MouseState pointerAway{-1, -1, -1, -1, -1};

}  // namespace

void HeadlessBackend::typeKey(std::string key, std::uint64_t atMs)
{
    schedule({std::max(atMs, now_), true, std::move(key), false, pointerAway});
}

void HeadlessBackend::typeRepeat(std::string key, std::uint64_t atMs)
{
    schedule({std::max(atMs, now_), true, std::move(key), true, pointerAway});
}

void HeadlessBackend::setMouse(MouseState state, std::uint64_t atMs)
{
    schedule({std::max(atMs, now_), false, {}, false, state});
}

void HeadlessBackend::moveMouse(int x, int y, std::uint64_t atMs)
{
    Event move{std::max(atMs, now_), false, {}, false, {x, y, 0, 0, 0}};
    move.move = true;
    schedule(move);
}

// In time order; events of equal time keep the order they were scripted in.
void HeadlessBackend::schedule(Event event)
{
    auto later = std::upper_bound(script_.begin(), script_.end(), event.at,
                                  [](std::uint64_t at, const Event& e) { return at < e.at; });
    script_.insert(later, std::move(event));
}

bool HeadlessBackend::open(int width, int height, const std::string& title, std::string& why)
{
    title_ = title;
    if (!refusal_.empty()) {
        why = refusal_;
        return false;
    }
    opened_ = true;
    shown_.assign(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0u);
    return true;
}

void HeadlessBackend::present(std::span<const std::uint32_t> pixels)
{
    shown_.assign(pixels.begin(), pixels.end());
    ++presents_;
}

// The keys and mouse states that are due now; a press stays visible to the next mouse()
// even if a release follows within the same poll. The stall count starts again after each.
void HeadlessBackend::deliverDue(KeyBuffer& keys)
{
    while (!script_.empty() && script_.front().at <= now_) {
        Event& event = script_.front();
        if (event.isKey) {
            keys.push(std::move(event.key), event.repeat);
        } else {
            if (event.move) {
                mouse_.x = event.mouse.x;
                mouse_.y = event.mouse.y;
            } else {
                mouse_ = event.mouse;
                if (mouse_.buttons > 0) heldButtons_ |= mouse_.buttons;
                pressed_ = pressed_ || mouse_.buttons > 0;
            }
        }
        script_.pop_front();
        idlePolls_ = 0;
    }
}

void HeadlessBackend::takeEvents(KeyBuffer& keys)
{
    if (script_.empty()) {
        if (++idlePolls_ > stallLimit_)
            throw HeadlessStalled("headless backend: the program keeps polling after the script has ended");
        return;
    }
    // Nothing due: waiting for the next event costs no time.
    now_ = std::max(now_, script_.front().at);
    deliverDue(keys);
}

void HeadlessBackend::takeDueEvents(KeyBuffer& keys) { deliverDue(keys); }

MouseState HeadlessBackend::mouse()
{
    MouseState state = mouse_;
    if (state.buttons >= 0) state.buttons |= heldButtons_;
    state.pressed = pressed_;
    heldButtons_ = 0;
    pressed_ = false;
    return state;
}

void HeadlessBackend::sleep(int milliseconds)
{
    if (milliseconds > 0) now_ += static_cast<std::uint64_t>(milliseconds);
}

void HeadlessBackend::end(int code)
{
    opened_ = false;
    throw ProcessEnded{code};
}
