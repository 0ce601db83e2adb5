// The keyboard's way to the panel: Tab and Shift+Tab move a focus ring through the nine
// controls in the panel's visual order, wrapping at either end; Enter or Space presses the
// control under the ring by its row of the control table, with the pause of a click; Escape
// hides the ring. The ring is drawn only once Tab has shown it, so a user who never presses
// Tab sees the frames of a program without it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "records/BenchState.h"

// Left to right as the panel shows them.
inline constexpr std::array<PanelControl, panelControlCount> tabOrder{
    infoButton,          objectLeftButton, objectRightButton, sizeDownButton, sizeUpButton,
    startPositionButton, focalLeftButton,  focalRightButton,  endButton,
};

// Key strings of the route. Shift+Tab is 0xFF and Tab's scan code 15, as the PC keyboard
// reports back-tab; Space is typed text.
inline constexpr std::string_view tabKey = "\t";
inline constexpr std::string_view backTabKey = "\xFF\x0F";
inline constexpr std::string_view escapeKey = "\x1B";
inline constexpr std::string_view enterKey = "\r";
inline constexpr std::string_view spaceKey = " ";

// Hides the ring; start-up calls it.
void resetKeyboardRoute();
// Applies bench.lastKey when it is a key of the route (or a focus key of the browser's
// accessible buttons, PanelFocus.h). A press keeps the key string, or the redraw token when
// the control acted, and pauses clickPauseMs; the pressed key's auto-repeats (as the platform
// marks them) that arrive during the pause are swallowed, so a held key acts once per pause
// like a held button, and nothing is left queued when it is let go. Any other key, and a
// real press of the same key, ends the pause and goes back in front of the key buffer, the
// next pass's key: fast presses all count.
void applyKeyboardRoute();
// Draws the ring round the focused control on the work page; nothing while it is hidden.
void drawKeyboardFocus();

// A value set from outside (a screen reader's range) is one key string: 0xFF, 0xFA + the range
// (BenchRange, BenchDrag.h) and the wanted value in the range's page pixels as decimal digits,
// a minus sign before them when it is negative. The route sets the allowed value nearest it
// as the bench stands when the key is read, and the frame follows with no pause. 0xFA on is
// no scan code, and a key of more than two bytes no keyboard's.
inline constexpr unsigned char rangeKeyBase = 0xFA;
std::string rangeKeyOf(int range, int px);
