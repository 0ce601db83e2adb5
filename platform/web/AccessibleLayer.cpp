// What the page's accessible layer (a11y.js) asks of the program: the panel's focus and the
// state of its controls, the bench in words, and the focus moves and presses of its buttons,
// which reach the program as key strings in order with the other keys.
#include <emscripten.h>

#include <string>

#include "records/BenchState.h"
#include "app/BenchStatus.h"
#include "app/InteractionLoop.h"
#include "app/KeyboardRoute.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "platform/web/WebBackend.h"

namespace {

std::string said;  // the last text handed to the page; lives until the next call

const char* hand(std::string text)
{
    said = std::move(text);
    return said.c_str();
}

bool isControl(int control) { return control >= 0 && control < panelControlCount; }

}  // namespace

extern "C" {

// The control the ring stands on, or -1.
EMSCRIPTEN_KEEPALIVE int optik_focus() { return panelFocus.control; }

// 1 when control would act if pressed now, 0 at its limit.
EMSCRIPTEN_KEEPALIVE int optik_acts(int control)
{
    return isControl(control) && panelControlActs(static_cast<PanelControl>(control)) ? 1 : 0;
}

// The control at position of the panel's visual order.
EMSCRIPTEN_KEEPALIVE int optik_tab_control(int position)
{
    return position >= 0 && position < panelControlCount ? tabOrder[position] : -1;
}

// The control's name, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_control_name(int control)
{
    return hand(std::string(controlName(control)));
}

// Where control stands on the picture, as four page pixels: left, top, right, bottom
// (inclusive; the bounds of its focus ring).
EMSCRIPTEN_KEEPALIVE int* optik_control_box(int control)
{
    static int box[4];
    // Empty until the panel is drawn and its controls have their places.
    const bool placed = isControl(control) && bench.panel[control].width > 0;
    const RingBox ring = placed ? focusRingBox(control) : RingBox{0, 0, -1, -1};
    box[0] = ring.left;
    box[1] = ring.top;
    box[2] = ring.right;
    box[3] = ring.bottom;
    return box;
}

// The bench's values as a sentence, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_status() { return hand(benchStatusText()); }

// 0 heading, 1 worksheet, 2 info card: lines ended by line feeds, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_screen_text(int which)
{
    return hand(screenText(static_cast<ScreenText>(which)));
}

// The page's focus went onto control's button, or (-1) away from all of them.
EMSCRIPTEN_KEEPALIVE void optik_focus_on(int control)
{
    pageKey(isControl(control) ? focusKeyOf(control) : std::string(escapeKey));
}

// Enter (0) or Space (1) on the focused button: the program's own press, held keys included
// (repeat 1 for the browser's auto-repeat).
EMSCRIPTEN_KEEPALIVE void optik_press_focused(int space, int repeat)
{
    pageKey(std::string(space ? spaceKey : enterKey), repeat != 0);
}

// A button pressed without a key (a screen reader, a switch, voice control): its focus, then
// a press.
EMSCRIPTEN_KEEPALIVE void optik_press(int control)
{
    if (!isControl(control)) return;
    pageKey(focusKeyOf(control));
    pageKey(std::string(enterKey));
}

}  // extern "C"
