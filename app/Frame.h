// Start-up and the frame cycle.
#pragma once

#include <string>

#include "records/PageRoles.h"

// Restores the start position of the bench (draws nothing).
void resetBench();
// Paints the bench background onto the static page, then the panel.
void drawBackground();
// Builds a new frame on the composition page from `bench` and shows it whole.
void composeFrame();
// Whether a press at page pixel (x, y) would take a figure of the bench (BenchDrag.h): there
// the window shows a pointer that grabs.
bool benchGrabbableAt(int x, int y);
// The contrast mode on or off (off unless chosen), for the frames from the next on.
void chooseContrast(bool on);
// Whether the frames are drawn in the contrast mode (chosen or toggled by its key).
bool contrastChosen();
// The magnifier mode on or off (off unless chosen), for the frames from the next on. Leaving it
// puts an object inside the focal length back where the default limits allow: the nearest
// position at least focalLength + 2 from the lens.
void chooseMagnifier(bool on);
// Whether the object may stand inside the focal length (chosen or toggled by its key).
bool magnifierChosen();
// The magnifier mode's name in the run's language, UTF-8: what the platforms' own choices of it
// (the page's toggle, the Windows window menu's item) are named.
std::string magnifierName();
// Start-up up to the first frame: opens the surface, resets the bench, paints the static
// page (background, panel, worksheet) once and shows the first frame.
void startProgram();
// The whole program after the window's backend is attached: start-up, the interaction
// loop, the end of the process with status 0.
[[noreturn]] void runProgram();
