// The desktop window's screen-reader layer: the window published on the accessibility bus
// (AT-SPI) as a frame with the nine controls as push buttons, the values as a notification
// and the fixed texts as text. It runs on a thread of its own, so that a screen reader is
// answered while the program waits or holds; presses and focus moves come back to the program
// as keys, through the waker. Only AtspiLayer.cpp and AtspiNodes.cpp see ATK and GLib.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AccessibleModel.h"

// Where the window is: its client area on the screen in window coordinates (what the desktop
// and a screen reader count in), the renderer's output pixels (more on a HiDPI screen) and
// the page's size; and whether it has the keyboard.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int outW = 0;
    int outH = 0;
    int pageW = 0;
    int pageH = 0;
    bool active = false;
};

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A control's box (page pixels, inclusive) on the screen: the output pixels that cover it
// where the window shows the page, taken back to the window coordinates that cover those, at
// the window's place. Empty (0 x 0 at the window's corner) for an empty box.
ScreenRect screenRectOf(const AccessibleBox& page, const WindowPlace& place);

// A key as a screen reader's key listener takes it on an X desktop (ReaderKeys.h makes it).
struct ReaderKey {
    bool press = true;        // false: released
    unsigned state = 0;       // X's modifier mask: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, ...
    unsigned keyval = 0;      // the key symbol (X keysym) at the level the modifiers choose
    unsigned keycode = 0;     // the X server's key code (evdev + 8); 0 for a key without one
    std::string text;         // the character typed, or the key symbol's name ("KP_Enter")
    std::uint32_t time = 0;   // ms
};

// How long the program waits for a screen reader to say whether it keeps a key: a reader
// answers in a few milliseconds; one that hangs must not stop the keyboard.
inline constexpr int keyAnswerMs = 250;

class AtspiLayer {
public:
    // Told on the layer's thread when a request waits: wakes the program's thread, which
    // then calls takeKeys. Must be safe to call from any thread for as long as the layer runs.
    using Waker = std::function<void()>;

    // Starts the layer for a window titled title when the desktop has a session bus; nothing
    // (no thread) otherwise, or when NO_AT_BRIDGE=1 asks for none. The layer connects to the
    // bus on its own thread: the window does not wait for it.
    static std::unique_ptr<AtspiLayer> start(const std::string& title, Waker waker);
    // Stops the layer's thread and waits until it has ended and the bridge has let go of the
    // bus; the waker is not called afterwards.
    ~AtspiLayer();
    AtspiLayer(const AtspiLayer&) = delete;
    AtspiLayer& operator=(const AtspiLayer&) = delete;

    // The program's thread, as AccessibleMirror::refresh and takeKeys.
    void refresh();
    std::vector<AccessibleKey> takeKeys();
    // The program's thread: the window moved, changed size, or took or lost the keyboard.
    void place(const WindowPlace& place);
    // The program's thread: hands a key to the screen reader's key listeners before the
    // program takes it and waits for their answer (at most keyAnswerMs); true when the reader
    // kept it as its own command, so that the program must not act on it.
    bool keyKept(const ReaderKey& key);

    struct State;

private:
    AtspiLayer(std::shared_ptr<State> state, std::thread thread);
    std::shared_ptr<State> state_;
    std::thread thread_;
};
