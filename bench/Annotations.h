// Dimension lines and millimetre labels of g, b, f, G and B, and the focal-point marks.
#pragma once

void drawAnnotations();
// A grey horizontal dimension line one pixel inside x1 and x2 at y + 14, with end ticks.
void drawDimensionLine(int x1, int x2, int y);
