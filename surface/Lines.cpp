// drawLine: clipped Bresenham lines, box outlines and filled boxes, with style masks.
#include <cstdlib>

#include "surface/Raster.h"

namespace {

using raster::Canvas;
using raster::Point;
using raster::Rect;
using raster::StylePen;

__extension__ typedef __int128 Wide;

// A parameter t = num / den along the segment, den > 0.
struct Fraction {
    long long num;
    long long den;
};

bool lessThan(Fraction a, Fraction b) { return Wide(a.num) * b.den < Wide(b.num) * a.den; }

// from + delta * t, rounded half away from zero; the result lies in the window, so >= 0.
int along(int from, long long delta, Fraction t)
{
    Wide twice = Wide(2) * delta * t.num + t.den;  // 2 * delta * t + 1, scaled by den
    Wide denominator = Wide(2) * t.den;
    Wide quotient = twice / denominator;
    if (twice % denominator != 0 && twice < 0) --quotient;  // floor
    return from + static_cast<int>(quotient);
}

struct Segment {
    Point from;
    Point to;
};

// Liang-Barsky on the rectangle of pixel centres with exact fractions: the part of a..b
// inside the window, ends moved onto the exact crossing points rounded to pixels.
// False when the segment misses the window.
bool clipSegment(Point a, Point b, const Rect& window, Segment& clipped)
{
    long long dx = static_cast<long long>(b.x) - a.x;
    long long dy = static_cast<long long>(b.y) - a.y;
    Fraction enter{0, 1};
    Fraction leave{1, 1};
    struct Edge {
        long long p;
        long long q;
    };
    const Edge edges[] = {{-dx, static_cast<long long>(a.x) - window.left},
                          {dx, static_cast<long long>(window.right) - a.x},
                          {-dy, static_cast<long long>(a.y) - window.top},
                          {dy, static_cast<long long>(window.bottom) - a.y}};
    for (const Edge& e : edges) {
        if (e.p == 0) {
            if (e.q < 0) return false;
            continue;
        }
        Fraction t = e.p > 0 ? Fraction{e.q, e.p} : Fraction{-e.q, -e.p};
        if (e.p < 0 && lessThan(enter, t)) enter = t;
        if (e.p > 0 && lessThan(t, leave)) leave = t;
    }
    if (lessThan(leave, enter)) return false;
    clipped.from = enter.num == 0 ? a : Point{along(a.x, dx, enter), along(a.y, dy, enter)};
    clipped.to = leave.num == leave.den ? b : Point{along(a.x, dx, leave), along(a.y, dy, leave)};
    return true;
}

// Bresenham from a to b, both inside the canvas; a step on the minor axis when error >= 0.
void bresenham(const Canvas& canvas, Point a, Point b, std::uint32_t colour, StylePen& pen)
{
    int dx = std::abs(b.x - a.x);
    int dy = std::abs(b.y - a.y);
    int sx = b.x >= a.x ? 1 : -1;
    int sy = b.y >= a.y ? 1 : -1;
    bool xMajor = dx >= dy;
    const Point majorStep = xMajor ? Point{sx, 0} : Point{0, sy};
    const Point minorStep = xMajor ? Point{0, sy} : Point{sx, 0};
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    int error = 2 * minor - major;
    Point p = a;
    for (int i = 0; i <= major; ++i) {
        if (pen.next()) canvas.at(p.x, p.y) = colour;
        if (error >= 0) {
            p = {p.x + minorStep.x, p.y + minorStep.y};
            error -= 2 * major;
        }
        error += 2 * minor;
        p = {p.x + majorStep.x, p.y + majorStep.y};
    }
}

void drawPlainLine(const Canvas& canvas, Point a, Point b, std::uint32_t colour, std::uint16_t style)
{
    Segment part;
    if (!clipSegment(a, b, canvas.bounds(), part)) return;
    StylePen pen(style);
    // Leaving the window at the second point: drawn from the exit back to the first point.
    if (!canvas.bounds().contains(b))
        bresenham(canvas, part.to, part.from, colour, pen);
    else
        bresenham(canvas, part.from, part.to, colour, pen);
}

// count pixels start, start + step, ... along one axis (step is (+-1, 0) or (0, +-1)),
// clipped, the pen passing over the pixels off the window.
void straightRun(const Canvas& canvas, Point start, Point step, long long count, std::uint32_t colour,
                 StylePen& pen)
{
    if (count <= 0) return;
    long long first = 0;
    long long last = count - 1;
    auto limit = [&](long long origin, int direction, int size) {
        if (direction == 0) {
            if (origin < 0 || origin >= size) last = -1;
            return;
        }
        // origin + direction * k within 0 .. size - 1
        long long lo = direction > 0 ? -origin : origin - (size - 1);
        long long hi = direction > 0 ? size - 1 - origin : origin;
        first = std::max(first, lo);
        last = std::min(last, hi);
    };
    limit(start.x, step.x, canvas.width);
    limit(start.y, step.y, canvas.height);
    if (first > last) {
        pen.skip(count);
        return;
    }
    pen.skip(first);
    for (long long k = first; k <= last; ++k) {
        bool on = pen.next();
        if (on) canvas.at(static_cast<int>(start.x + step.x * k), static_cast<int>(start.y + step.y * k)) = colour;
    }
    pen.skip(count - 1 - last);
}

// Clockwise from the top left corner, every pixel once, one style cycle around the box.
void drawBoxOutline(const Canvas& canvas, Rect box, std::uint32_t colour, std::uint16_t style)
{
    StylePen pen(style);
    long long width = static_cast<long long>(box.right) - box.left;
    long long height = static_cast<long long>(box.bottom) - box.top;
    straightRun(canvas, {box.left, box.top}, {1, 0}, width + 1, colour, pen);
    straightRun(canvas, {box.right, box.top + 1}, {0, 1}, height, colour, pen);
    if (height > 0) straightRun(canvas, {box.right - 1, box.bottom}, {-1, 0}, width, colour, pen);
    if (width > 0) straightRun(canvas, {box.left, box.bottom - 1}, {0, -1}, height - 1, colour, pen);
}

// Filled boxes are solid whatever the style.
void drawFilledBox(const Canvas& canvas, Rect box, std::uint32_t colour)
{
    Rect visible = box.intersect(canvas.bounds());
    for (int y = visible.top; y <= visible.bottom; ++y) canvas.span(visible.left, visible.right, y, colour);
}

}  // namespace

void drawLine(float x1, float y1, float x2, float y2, std::uint32_t colour, int kind, std::uint16_t style,
              int mode)
{
    raster::PointPair points = raster::takePointPair(x1, y1, x2, y2, mode);
    Canvas canvas = raster::workCanvas();
    if (!canvas.pixels) return;
    Rect box = raster::rectBetween(points.first, points.second);
    switch (kind) {
    case boxOutline: drawBoxOutline(canvas, box, colour, style); break;
    case filledBox: drawFilledBox(canvas, box, colour); break;
    default: drawPlainLine(canvas, points.first, points.second, colour, style); break;
    }
}
