// A construction line (ray, axis, lens plane, dimension line, tick) as wide as the appearance
// asks: one pixel is the plain line; the contrast mode lays the same line again one pixel
// right, one down and one right and down, so that it is two pixels across in every direction
// and its ends stay where they were.
#pragma once

#include <cstdint>
#include <span>

struct StrokeOffset {
    float dx;
    float dy;
};

// The offsets to draw a line at: just {0, 0} for the plain line.
std::span<const StrokeOffset> strokeOffsets();

// A line between two absolute points at every offset.
void drawStroke(float x1, float y1, float x2, float y2, std::uint32_t colour, std::uint16_t style);
