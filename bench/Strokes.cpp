/*
 * Repeats one surface line at each offset from a fixed table, reading the palette's stroke width
 * anew on every call.
 */
#include "bench/Strokes.h"

#include <array>

#include "records/Appearance.h"
#include "surface/Surface.h"

namespace {

// {0, 0} must stay first, because a stroke of 1 takes that entry alone.
constexpr std::array<StrokeOffset, 4> brush{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};

}  // namespace

std::span<const StrokeOffset> strokeOffsets()
{
    return std::span<const StrokeOffset>(brush).first(palette().stroke > 1 ? brush.size() : 1);
}

void drawStroke(float x1, float y1, float x2, float y2, std::uint32_t colour, std::uint16_t style)
{
    for (const StrokeOffset& at : strokeOffsets()) {
        drawLine(x1 + at.dx, y1 + at.dy, x2 + at.dx, y2 + at.dy, colour, plainLine, style,
                 bothAbsolute);
    }
}
