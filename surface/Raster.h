// The drawing core every primitive goes through: coordinate modes and the last point,
// rounding half away from zero, the work page as a clipped canvas, and line style masks.
#pragma once

#include <algorithm>
#include <cstdint>

#include "surface/Surface.h"

namespace raster {

struct Point {
    int x;
    int y;
};

// Inclusive pixel rectangle; empty when left > right or top > bottom.
struct Rect {
    int left;
    int top;
    int right;
    int bottom;

    bool empty() const { return left > right || top > bottom; }
    bool contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool containsRect(const Rect& r) const { return contains({r.left, r.top}) && contains({r.right, r.bottom}); }
    Rect intersect(const Rect& r) const
    {
        return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                std::min(bottom, r.bottom)};
    }
};

// Corners in any order.
inline Rect rectBetween(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Half away from zero. Values far beyond any window (and NaN) saturate to +-2^30, so that
// integer arithmetic on the result cannot overflow and the point stays off the window.
int roundCoordinate(float value);
inline Point roundPoint(float x, float y) { return {roundCoordinate(x), roundCoordinate(y)}; }

struct PointPair {
    Point first;
    Point second;
};

// The points of a two-point call resolved by mode (bit 1: first relative to the last point,
// bit 0: second relative to the first), rounded; the unrounded second becomes the last point.
PointPair takePointPair(float x1, float y1, float x2, float y2, int mode);
// The point of a one-point call (bit 0: relative to the last point), rounded; it becomes the
// last point.
Point takePoint(float x, float y, int mode);

// The work page as the primitives see it. Obtaining it marks the visible page for
// presentation when the work page is the visible one.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;

    Rect bounds() const { return {0, 0, width - 1, height - 1}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void plot(int x, int y, std::uint32_t colour) const
    {
        if (contains(x, y)) at(x, y) = colour;
    }
    // Inclusive span, clipped.
    void span(int x1, int x2, int y, std::uint32_t colour) const
    {
        if (y < 0 || y >= height) return;
        x1 = std::max(x1, 0);
        x2 = std::min(x2, width - 1);
        if (x1 > x2) return;
        std::fill(&at(x1, y), &at(x2, y) + 1, colour);
    }
};

Canvas workCanvas();

// Walks a 16-bit style mask: bit 15 for the first pixel, then each lower bit, 0 wraps to 15.
class StylePen {
public:
    explicit StylePen(std::uint16_t style) : style_(style) {}
    // Whether the next pixel is drawn.
    bool next()
    {
        bool on = (style_ >> (15 - position_)) & 1u;
        position_ = (position_ + 1) & 15;
        return on;
    }
    // Passes over pixels that lie off the window.
    void skip(long long pixels) { position_ = static_cast<unsigned>((position_ + pixels % 16) & 15); }
    bool solid() const { return style_ == 0xFFFF; }

private:
    std::uint16_t style_;
    unsigned position_ = 0;
};

}  // namespace raster
