// Which panel control the keyboard's focus ring stands on. Shared by the interaction loop,
// which moves it, the frame, which draws the ring, and the browser page, whose accessible
// buttons mirror it; it lives below all of them.
#pragma once

#include <string>

// A control's index in the panel layout table (PanelControl), or noFocus: the ring is hidden.
inline constexpr int noFocus = -1;

struct PanelFocus {
    int control = noFocus;
};

extern PanelFocus panelFocus;

// A page with its own accessible buttons (the browser's) moves the focus by these key
// strings, in order with the other keys: 0xFF and 0xE0 + control. 0xE0 is the extended-key
// prefix of the PC keyboard, never a key's scan code, so no keyboard types them.
inline constexpr unsigned char focusKeyBase = 0xE0;

inline std::string focusKeyOf(int control)
{
    return std::string{'\xFF', static_cast<char>(focusKeyBase + control)};
}

// A press from outside is one key string, 0xFF and 0xF0 + control: the focus onto the control
// and its press at once. As one key it acts whole or, dropped from a full key buffer, not at
// all; a focus move and an Enter apart could lose the move and keep the Enter, which would
// then press whatever the ring stands on. 0xF0 on is no scan code either.
inline constexpr unsigned char pressKeyBase = 0xF0;

inline std::string pressKeyOf(int control)
{
    return std::string{'\xFF', static_cast<char>(pressKeyBase + control)};
}
