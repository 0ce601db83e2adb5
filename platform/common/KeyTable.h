// The one key table every backend maps onto, so that the desktop, the browser and Windows give
// the program identical key strings.
//
// Typed text becomes code page 437 bytes. Keys that type no text are named by their UI Events
// "code" (the physical key: "ArrowUp", "F1", "Numpad8", ...), a platform-neutral name that the
// browser reports as it is and that the other backends look up from their own key numbers.
#pragma once

#include <string>
#include <string_view>

#include "surface/CodePage437.h"  // typed text as code page 437 bytes

// The key string of a pressed key that types no text, by its UI Events code name: Enter 13,
// Escape 27, Backspace 8, Tab 9, and 0xFF followed by the PC keyboard scan code for cursor,
// editing and function keys. The number pad's keys count as cursor and editing keys while
// Num Lock is off. With shift, Tab is back-tab: 0xFF and Tab's scan code 15, as the PC keyboard
// reports Shift+Tab. Empty for every other key (letters come as text, modifiers give nothing).
std::string keyStringOfCode(std::string_view code, bool numLock, bool shift = false);
