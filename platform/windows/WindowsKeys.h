// Windows' keyboard messages onto the shared key table (platform/common/KeyTable.h): the scan
// code of WM_KEYDOWN and WM_SYSKEYDOWN for keys that type no text, the UTF-16 unit of WM_CHAR
// for typed text. Free of <windows.h>, so that it can be tested on its own.
#pragma once

#include <string>

// The key string of a pressed key that types no text, by its PC keyboard scan code (set 1,
// bits 16..23 of the message's lParam) and its extended bit (bit 24), which tells the cursor
// block's keys from the number pad's. numberPadTypes tells that Windows gave the number pad
// key as a digit (VK_NUMPAD0..9, VK_DECIMAL: Num Lock on and no Shift), so that its text
// comes as WM_CHAR. shift: a Shift key is down (Shift+Tab is back-tab). Empty for every
// other key.
std::string keyStringOfScanCode(int scanCode, bool extended, bool numberPadTypes,
                                bool shift = false);

// The key string of one UTF-16 unit of WM_CHAR: its code page 437 byte, or empty for a
// control character, a surrogate half and a character the code page lacks.
std::string keyStringOfChar(unsigned unit);
