// The lens and the object figure, drawn on the composition page before the image.
#pragma once

// x of the lens centre line, full height of the lens, radius of both lens surfaces.
void drawLens(int x, int height, int radius);
void drawObject();
