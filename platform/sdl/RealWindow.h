// The size a window really has on the screen, as the window system itself knows it. SDL's
// X11 driver takes on the size that fullscreen should give the moment it asks the desktop
// for it, before anything is granted, and keeps it when nothing is (no window manager, or
// one that refuses); only the X server knows the window's real size then. Kept apart so
// that the X headers are seen by RealWindow.cpp alone.
#pragma once

struct SDL_Window;

// The window's size in pixels as the X server has it; false where the window is not an X11
// window (there SDL's own size is all there is).
bool realWindowSize(SDL_Window* window, int& width, int& height);
