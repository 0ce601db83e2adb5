// Keys as the X server tells them. A key as a screen reader's key listener takes it on an X
// desktop: the X server's key code and key symbol, the modifier mask and the text, from SDL's
// key event (the reader hears every key before the program and may keep it: its own commands).
// And the X server's own key releases, which SDL drops when a press follows within 2 ms.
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

// Whether the X server sends SDL's connection no release between a held key's auto-repeats
// (X's detectable auto-repeat, which SDL asks for); then turns on SDL's window-system events,
// so that releasedKeycodeOf can see every release. False (and nothing turned on) elsewhere.
bool watchKeyReleases(SDL_Window* window);
// The X key code of a window-system event that is a key release; 0 for any other event.
unsigned releasedKeycodeOf(const SDL_Event& event);
