// What the page's accessible layer (a11y.js) asks of the program: the panel's focus and the
// state of its controls, the bench in words, and the focus moves and presses of its buttons,
// which reach the program as key strings in order with the other keys. All of it through the
// accessible model.
#include <emscripten.h>

#include <cstddef>
#include <string>
#include <utility>

#include "app/AccessibleModel.h"
#include "platform/web/WebBackend.h"

namespace {

std::string said;  // the last text handed to the page; lives until the next call

const char* hand(std::string text)
{
    said = std::move(text);
    return said.c_str();
}

void queue(AccessibleAction action, int control, bool repeat = false)
{
    for (AccessibleKey& key : accessibleKeys(action, control, repeat))
        pageKey(std::move(key.key), key.repeat);
}

}  // namespace

extern "C" {

// The control the ring stands on, or -1.
EMSCRIPTEN_KEEPALIVE int optik_focus() { return accessibleView().focused; }

// 1 when control would act if pressed now, 0 at its limit.
EMSCRIPTEN_KEEPALIVE int optik_acts(int control)
{
    return accessibleControl(control).enabled ? 1 : 0;
}

// The control at position of the panel's visual order.
EMSCRIPTEN_KEEPALIVE int optik_tab_control(int position)
{
    if (position < 0 || position >= accessibleControlCount) return -1;
    return accessibleView().controls[static_cast<std::size_t>(position)].id;
}

// The control's name, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_control_name(int control)
{
    return hand(std::string(accessibleControl(control).name));
}

// Where control stands on the picture, as four page pixels: left, top, right, bottom
// (inclusive; the bounds of its focus ring).
EMSCRIPTEN_KEEPALIVE int* optik_control_box(int control)
{
    static int box[4];
    // Empty until the panel is drawn and its controls have their places.
    const AccessibleBox place = accessibleControl(control).box;
    box[0] = place.left;
    box[1] = place.top;
    box[2] = place.right;
    box[3] = place.bottom;
    return box;
}

// What parts the values' sentence in the run's language (", ", in Arabic "، "), UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_value_separator() { return hand(std::string(accessibleValueSeparator())); }

// The bench's values as a sentence, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_status() { return hand(readAccessibleStatus().text); }

// 0 heading, 1 worksheet, 2 info card, 3 the scene in words, 4 help card: lines ended by line
// feeds, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_screen_text(int which)
{
    if (which < 0 || which >= accessibleTextCount) return hand({});
    return hand(accessibleText(static_cast<AccessibleText>(which)));
}

// What a screen reader calls that text ("Bildbeschreibung"), UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_screen_text_name(int which)
{
    if (which < 0 || which >= accessibleTextCount) return hand({});
    return hand(accessibleTextName(static_cast<AccessibleText>(which)));
}

// The scene's facts of the last frame as one number (size * 2 + focal ray dash-dotted), for
// optik_scene_news.
EMSCRIPTEN_KEEPALIVE int optik_scene_facts()
{
    const SceneFacts facts = sceneFacts();
    return static_cast<int>(facts.size) * 2 + (facts.focalRayDashed ? 1 : 0);
}

// What changed in the scene between two such numbers, as sentences; empty when nothing did.
EMSCRIPTEN_KEEPALIVE const char* optik_scene_news(int before, int now)
{
    const auto factsOf = [](int code) { return SceneFacts{static_cast<ImageSize>(code / 2), code % 2 == 1}; };
    return hand(sceneNews(factsOf(before), factsOf(now)));
}

// The serial of the newest notice (the info card as it opens, why a press changed nothing);
// it grows with each, the same text again too. 0 before the first.
EMSCRIPTEN_KEEPALIVE unsigned optik_notice_serial() { return accessibleNotice().serial; }

// The newest notice's text, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_notice() { return hand(accessibleNotice().text); }

// The page's focus went onto control's button, or (-1) away from all of them.
EMSCRIPTEN_KEEPALIVE void optik_focus_on(int control)
{
    queue(AccessibleAction::focus, control);
}

// Enter (0) or Space (1) on the focused button: the program's own press, held keys included
// (repeat 1 for the browser's auto-repeat).
EMSCRIPTEN_KEEPALIVE void optik_press_focused(int space, int repeat)
{
    queue(space ? AccessibleAction::space : AccessibleAction::enter, -1, repeat != 0);
}

// A button pressed without a key (a screen reader, a switch, voice control): its focus, then
// a press.
EMSCRIPTEN_KEEPALIVE void optik_press(int control)
{
    queue(AccessibleAction::press, control);
}

// A range (0 object distance, 1 object height, 2 focal length) as four numbers in millimetres:
// value, minimum, maximum and step, the limits as they stand now.
EMSCRIPTEN_KEEPALIVE double* optik_range(int range)
{
    static double numbers[4];
    const AccessibleRange now = accessibleRange(range);
    numbers[0] = now.value;
    numbers[1] = now.minimum;
    numbers[2] = now.maximum;
    numbers[3] = now.step;
    return numbers;
}

// The range's name, UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_range_name(int range)
{
    return hand(accessibleRange(range).name);
}

// The range's value as it is said ("37,5 mm"), UTF-8.
EMSCRIPTEN_KEEPALIVE const char* optik_range_text(int range)
{
    return hand(accessibleRange(range).valueText);
}

// A screen reader or the slider's keys set the range to millimetres: the nearest value the
// bench allows, in order with the other keys.
EMSCRIPTEN_KEEPALIVE void optik_set_range(int range, double millimetres)
{
    for (AccessibleKey& key : accessibleValueKeys(range, millimetres))
        pageKey(std::move(key.key), key.repeat);
}

}  // extern "C"
