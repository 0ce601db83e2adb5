// The tree figure that stands for the object and, turned through 180 degrees about its foot
// and scaled by the image height, for the image: a trunk and a crown, each a closed
// polyline with black outline and a flood fill. The strokes are data (TreeFigure.cpp); one
// walk serves both poses, so object and image can never drift apart.
#pragma once

#include <cstdint>

#include "bench/FixedList.h"

enum class FigurePose {
    upright,  // the object: stands on the axis, tip above
    hanging,  // the image: hangs from the axis, tip below
};

// How a figure is filled: in the object's colours, or lighter, halfway to white (a virtual
// image, which the eye sees through the lens but no screen could catch).
enum class FigureFill { full, light };

// Where a figure stands: its foot on the axis (a real, as the image foot L + b is) and the
// height it is scaled by.
struct FigurePlacement {
    double footX;
    double footY;
    int scale;
    FigurePose pose;
    FigureFill fill = FigureFill::full;
};

enum class FigurePartName { trunk, crown };

// One drawLine call of an outline, exactly as handed to the surface.
struct OutlineStroke {
    float x1;
    float y1;
    float x2;
    float y2;
    int mode;  // secondRelative for the first stroke, bothRelative for every further one
};

// One floodFill call, exactly as handed to the surface.
struct FillCall {
    float x;
    float y;
    int mode;  // pointAbsolute, or pointRelative to the end of the outline
    std::uint32_t colour;
};

struct FloatPoint {
    float x;
    float y;
};

struct Pixel {
    int x;
    int y;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// A part's strokes (at most 4) and the points they reach (start and each stroke's end).
using Outline = FixedList<OutlineStroke, 4>;
using OutlinePoints = FixedList<FloatPoint, 5>;

Outline outlineStrokes(FigurePartName part, const FigurePlacement& where);
// The fill the part asks for, before any confinement; false when the size condition of
// the part (the trunk only above scale 10) says no fill.
bool wantedFill(FigurePartName part, const FigurePlacement& where, FillCall& fill);

// The float points the surface reaches along the strokes: the start, then each stroke's end,
// with the surface's float32 arithmetic for relative points.
OutlinePoints outlinePoints(const Outline& strokes);
// The pixel the surface fills from, given the outline's end point for a relative seed.
Pixel seedPixel(const FillCall& fill, FloatPoint outlineEnd);

// Draws both parts (outline, then fill when wanted and confined), trunk first, in black
// solid lines on the work page.
void drawTreeFigure(const FigurePlacement& where);
