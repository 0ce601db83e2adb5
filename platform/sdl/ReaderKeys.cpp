/*
 * Turns SDL keyboard events into ReaderKey records in X11 terms, with X keycode, modifier mask,
 * key symbol and text. Keycode and modifiers come from fixed tables, so they are filled in on any
 * video driver; symbol and text need the window's X display. Releases can also be read from the
 * raw X events, which SDL passes on only after watchKeyReleases has returned true.
 */
#include "platform/sdl/ReaderKeys.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <array>
#include <utility>

namespace {

// USB usage -> evdev key code, from the usages SDL's scancodes are: letters, digits, the
// main block, F1..F12, the navigation block, the number pad, then the modifiers.
constexpr std::pair<int, int> evdevOfUsage[] = {
    {0x04, 30}, {0x05, 48}, {0x06, 46}, {0x07, 32}, {0x08, 18}, {0x09, 33}, {0x0a, 34},
    {0x0b, 35}, {0x0c, 23}, {0x0d, 36}, {0x0e, 37}, {0x0f, 38}, {0x10, 50}, {0x11, 49},
    {0x12, 24}, {0x13, 25}, {0x14, 16}, {0x15, 19}, {0x16, 31}, {0x17, 20}, {0x18, 22},
    {0x19, 47}, {0x1a, 17}, {0x1b, 45}, {0x1c, 21}, {0x1d, 44},
    {0x1e, 2},  {0x1f, 3},  {0x20, 4},  {0x21, 5},  {0x22, 6},  {0x23, 7},  {0x24, 8},
    {0x25, 9},  {0x26, 10}, {0x27, 11},
    {0x28, 28}, {0x29, 1},  {0x2a, 14}, {0x2b, 15}, {0x2c, 57}, {0x2d, 12}, {0x2e, 13},
    {0x2f, 26}, {0x30, 27}, {0x31, 43}, {0x32, 43}, {0x33, 39}, {0x34, 40}, {0x35, 41},
    {0x36, 51}, {0x37, 52}, {0x38, 53}, {0x39, 58},
    {0x3a, 59}, {0x3b, 60}, {0x3c, 61}, {0x3d, 62}, {0x3e, 63}, {0x3f, 64}, {0x40, 65},
    {0x41, 66}, {0x42, 67}, {0x43, 68}, {0x44, 87}, {0x45, 88},
    {0x46, 99}, {0x47, 70}, {0x48, 119}, {0x49, 110}, {0x4a, 102}, {0x4b, 104}, {0x4c, 111},
    {0x4d, 107}, {0x4e, 109}, {0x4f, 106}, {0x50, 105}, {0x51, 108}, {0x52, 103},
    {0x53, 69}, {0x54, 98}, {0x55, 55}, {0x56, 74}, {0x57, 78}, {0x58, 96}, {0x59, 79},
    {0x5a, 80}, {0x5b, 81}, {0x5c, 75}, {0x5d, 76}, {0x5e, 77}, {0x5f, 71}, {0x60, 72},
    {0x61, 73}, {0x62, 82}, {0x63, 83}, {0x64, 86}, {0x65, 127},
    {0xe0, 29}, {0xe1, 42}, {0xe2, 56}, {0xe3, 125}, {0xe4, 97}, {0xe5, 54}, {0xe6, 100},
    {0xe7, 126},
};

// X keycodes start at 8, so an evdev code is shifted by that much: the A key is usage 0x04, evdev
// 30, X keycode 38.
constexpr int evdevToX = 8;

constexpr std::array<std::pair<Uint16, unsigned>, 6> maskOfModifier{{
    {KMOD_SHIFT, ShiftMask}, {KMOD_CAPS, LockMask}, {KMOD_CTRL, ControlMask},
    {KMOD_ALT, Mod1Mask},    {KMOD_NUM, Mod2Mask},  {KMOD_GUI, Mod4Mask},
}};

Display* displayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL compares this version with its own and fails the query if it is not filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace

// 0 means no key, which no X keycode can be.
unsigned xKeycodeOf(SDL_Scancode scancode)
{
    for (const auto& [usage, evdev] : evdevOfUsage)
        if (usage == static_cast<int>(scancode)) return static_cast<unsigned>(evdev + evdevToX);
    return 0;
}

// KMOD_SHIFT, KMOD_CTRL, KMOD_ALT and KMOD_GUI hold a left and a right bit, so either side sets
// the mask: right Shift with Num Lock gives 1 | 16 = 17.
unsigned xModifiersOf(Uint16 mod)
{
    unsigned mask = 0;
    for (const auto& [sdl, x] : maskOfModifier)
        if (mod & sdl) mask |= x;
    return mask;
}

ReaderKey readerKeyOf(SDL_Window* window, const SDL_KeyboardEvent& event)
{
    ReaderKey key;
    key.press = event.type == SDL_KEYDOWN;
    key.state = xModifiersOf(event.keysym.mod);
    key.keycode = xKeycodeOf(event.keysym.scancode);
    key.time = event.timestamp;
    Display* display = displayOf(window);
    if (display && key.keycode) {
        const int level = (key.state & ShiftMask) ? 1 : 0;
        const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(key.keycode), 0, level);
        key.keyval = static_cast<unsigned>(symbol);
        // A printable Latin-1 key says its character, every other its symbol's name.
        if (symbol >= 0x20 && symbol < 0x7f && !(key.state & ControlMask)) {
            key.text.assign(1, static_cast<char>(symbol));
        } else if (const char* name = XKeysymToString(symbol)) {
            // Control with the space bar gives "space" here, not a blank. A key without a symbol
            // has no name and leaves the text unset.
            key.text = name;
        }
    }
    return key;
}

// Without detectable auto-repeat X sends a release before every repeated press, and a held key
// would seem let go again and again. On false the raw events are not switched on.
bool watchKeyReleases(SDL_Window* window)
{
    Display* display = displayOf(window);
    Bool supported = False;
    if (!display || !XkbGetDetectableAutoRepeat(display, &supported) || !supported) return false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

// The keycode is X's own, on the same scale as xKeycodeOf, so the two can be compared; 0 stands
// for every other event.
unsigned releasedKeycodeOf(const SDL_Event& event)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == KeyRelease ? x.xkey.keycode : 0;
}
