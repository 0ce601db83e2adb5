// The lens and the object figure, drawn on the composition page before the image.
#pragma once

// x of the lens centre line, full height of the lens, radius of both lens surfaces.
void drawLens(int x, int height, int radius);
void drawObject();

// The two arcs of a lens: the distance of each circle's centre from the lens centre line,
// and the start and end angles (radians, as handed to the surface) of the left and the
// right surface.
struct LensArcs {
    int centreOffset;
    float leftStart;
    float leftEnd;
    float rightStart;
    float rightEnd;
};
LensArcs lensArcs(int height, int radius);
