// The four pages' fixed roles. Every page selection keeps the display page visible; only
// the work page changes.
#pragma once

// Background, panel, heading and worksheet: drawn once at start-up.
inline constexpr int staticPage = 0;
// Where text stamps are printed and grabbed.
inline constexpr int scratchPage = 1;
// Receives each new frame.
inline constexpr int compositionPage = 2;
// Always the visible page.
inline constexpr int displayPage = 3;
