// The keyboard route over the panel; the focus itself lives in PanelFocus, where the frame
// and the browser page read it.
#include "app/KeyboardRoute.h"

#include <algorithm>

#include "app/BenchDrag.h"
#include "app/InteractionLoop.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "surface/Surface.h"

namespace {

constexpr int pauseSliceMs = 50;  // under the surface's checked minimum: a plain sleep

int tabPosition()
{
    auto found = std::find(tabOrder.begin(), tabOrder.end(), panelFocus.control);
    return found == tabOrder.end() ? -1 : static_cast<int>(found - tabOrder.begin());
}

void focusAt(int position)
{
    const int count = static_cast<int>(tabOrder.size());
    panelFocus.control = tabOrder[static_cast<std::size_t>((position % count + count) % count)];
}

void focusNext()
{
    const int at = tabPosition();
    focusAt(at < 0 ? 0 : at + 1);
}

void focusPrevious()
{
    const int at = tabPosition();
    focusAt(at < 0 ? -1 : at - 1);
}

void hideFocus() { panelFocus.control = noFocus; }

void pauseThroughRepeats(const std::string& pressed)
{
    for (int waited = 0; waited < clickPauseMs; waited += pauseSliceMs) {
        timedWait(pauseSliceMs);
        for (ArrivedKey arrived = readArrivedKey(); !arrived.key.empty();
             arrived = readArrivedKey()) {
            if (arrived.repeat && arrived.key == pressed) continue;
            // Back into the key buffer, not aside: a key waiting there keeps the window's
            // next poll from sleeping until some other event comes.
            unreadKey(std::move(arrived));
            return;
        }
    }
}

void pressFocused()
{
    if (panelFocus.control == noFocus) return;
    const std::string pressed = bench.lastKey;
    pressPanelControl(static_cast<PanelControl>(panelFocus.control), lastKeyRepeated());
    pauseThroughRepeats(pressed);
}

struct RouteKey {
    std::string_view key;
    void (*apply)();
};

constexpr std::array<RouteKey, 5> routeKeys{{
    {tabKey, focusNext},
    {backTabKey, focusPrevious},
    {escapeKey, hideFocus},
    {enterKey, pressFocused},
    {spaceKey, pressFocused},
}};

// The accessible buttons' keys: 0xFF and base + a control's index; noFocus for any other key.
int controlOfKey(std::string_view key, unsigned char base)
{
    if (key.size() != 2 || key[0] != '\xFF') return noFocus;
    const int control = static_cast<unsigned char>(key[1]) - base;
    return control >= 0 && control < panelControlCount ? control : noFocus;
}

bool applyFocusKey(std::string_view key)
{
    const int control = controlOfKey(key, focusKeyBase);
    if (control == noFocus) return false;
    panelFocus.control = control;
    return true;
}

// A press from outside: the ring onto the control, and its press, as focus then Enter.
bool applyPressKey(std::string_view key)
{
    const int control = controlOfKey(key, pressKeyBase);
    if (control == noFocus) return false;
    panelFocus.control = control;
    pressFocused();
    return true;
}

// The digits of a range key, with its sign; false for anything else (and for more digits
// than any value of the bench has).
bool rangeValueOf(std::string_view digits, int& value)
{
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 7) return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    return true;
}

bool applyRangeKey(std::string_view key)
{
    if (key.size() < 3 || key[0] != '\xFF') return false;
    const int range = static_cast<unsigned char>(key[1]) - rangeKeyBase;
    int value = 0;
    if (range < 0 || range >= benchRangeCount || !rangeValueOf(key.substr(2), value))
        return false;
    setBenchRange(static_cast<BenchRange>(range), value);
    return true;
}

}  // namespace

std::string rangeKeyOf(int range, int px)
{
    return std::string{'\xFF', static_cast<char>(rangeKeyBase + range)} + std::to_string(px);
}

void resetKeyboardRoute()
{
    panelFocus = PanelFocus{};
}

void applyKeyboardRoute()
{
    if (applyFocusKey(bench.lastKey) || applyPressKey(bench.lastKey) ||
        applyRangeKey(bench.lastKey))
        return;
    for (const RouteKey& route : routeKeys) {
        if (bench.lastKey != route.key) continue;
        route.apply();
        return;
    }
}

void drawKeyboardFocus()
{
    if (panelFocus.control == noFocus) return;
    drawFocusRing(focusRingBox(panelFocus.control));
}
