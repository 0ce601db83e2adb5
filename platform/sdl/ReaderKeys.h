// A key as a screen reader's key listener takes it on an X desktop: the X server's key code
// and key symbol, the modifier mask and the text, from SDL's key event. The reader hears
// every key before the program and may keep it (its own commands).
#pragma once

#include <SDL.h>

#include "platform/sdl/AtspiLayer.h"

// The X key code of an SDL scancode (a USB usage), through the kernel's evdev numbering; 0
// where the table has none.
unsigned xKeycodeOf(SDL_Scancode scancode);
// X's modifier mask of SDL's modifier state.
unsigned xModifiersOf(Uint16 mod);

// The key event of window as the reader takes it; asks the X server for the key symbol.
ReaderKey readerKeyOf(SDL_Window* window, const SDL_KeyboardEvent& event);
