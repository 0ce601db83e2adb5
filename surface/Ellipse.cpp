// drawCircle: the whole ellipse by two-region midpoint stepping (outline or filled spans),
// and arcs by stepping the angle in float32.
#include <cmath>

#include "surface/Raster.h"

namespace {

using raster::Canvas;
using raster::Point;

// The four mirror images of (x, y) about the centre, or the two spans between them.
struct EllipsePlotter {
    const Canvas& canvas;
    Point centre;
    std::uint32_t colour;
    bool fill;

    void step(long long x, long long y) const
    {
        int left = static_cast<int>(centre.x - x);
        int right = static_cast<int>(centre.x + x);
        int up = static_cast<int>(centre.y - y);
        int down = static_cast<int>(centre.y + y);
        if (fill) {
            canvas.span(left, right, up, colour);
            canvas.span(left, right, down, colour);
            return;
        }
        canvas.plot(left, up, colour);
        canvas.plot(right, up, colour);
        canvas.plot(left, down, colour);
        canvas.plot(right, down, colour);
    }
};

// Midpoint ellipse on integer radii a (horizontal) and b, all four points at every step, so
// that consecutive steps touch and the ring is closed. Decision terms are scaled by 4.
void midpointEllipse(const EllipsePlotter& plot, long long a, long long b)
{
    if (b == 0) {  // flat: the region loops would stop after the centre
        for (long long x = 0; x <= a; ++x) plot.step(x, 0);
        return;
    }
    const long long a2 = a * a;
    const long long b2 = b * b;
    long long x = 0;
    long long y = b;
    long long dx = 0;           // 2 b^2 x
    long long dy = 2 * a2 * y;  // 2 a^2 y
    long long d1 = 4 * b2 - 4 * a2 * b + a2;
    while (dx < dy) {
        plot.step(x, y);
        ++x;
        dx += 2 * b2;
        if (d1 < 0) {
            d1 += 4 * (dx + b2);
        } else {
            --y;
            dy -= 2 * a2;
            d1 += 4 * (dx - dy + b2);
        }
    }
    // d2 = b^2 (x + 1/2)^2 + a^2 (y - 1)^2 - a^2 b^2, scaled by 4
    long long d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot.step(x, y);
        --y;
        dy -= 2 * a2;
        if (d2 > 0) {
            d2 += 4 * (a2 - dy);
        } else {
            ++x;
            dx += 2 * b2;
            d2 += 4 * (dx - dy + a2);
        }
    }
}

// Points (cx + a cos t, cy - b sin t) for t = start, start + s, ... while t < end + s / 2,
// angle arithmetic in float32, the terms in double, each rounded on its own.
void arc(const Canvas& canvas, Point centre, float a, float b, float start, float end, std::uint32_t colour)
{
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    const float twoPi = 6.28318530717958647692f;
    // An end before the start moves on by whole turns; when it lies so far behind that
    // adding turns one by one would take long or could not move it at all (huge angles),
    // it lands in the turn after the start at once.
    for (int turns = 0; start > end && turns < 4; ++turns) end += twoPi;
    if (start > end) {
        double behind = std::fmod(static_cast<double>(start) - end, static_cast<double>(twoPi));
        end = static_cast<float>(static_cast<double>(start) - behind + twoPi);
    }
    // More than a whole turn draws no other points; it would only cost time, without limit
    // for angles far apart.
    if (end - start > twoPi) end = start + twoPi;
    const float step = 1.0f / (1.5f * std::sqrt(a) * std::sqrt(b));
    const float limit = end + step / 2.0f;
    for (float theta = start; theta < limit;) {
        double c = std::cos(static_cast<double>(theta));
        double s = std::sin(static_cast<double>(theta));
        int x = centre.x + static_cast<int>(std::round(static_cast<double>(a) * c));
        int y = centre.y - static_cast<int>(std::round(static_cast<double>(b) * s));
        canvas.plot(x, y, colour);
        float next = theta + step;
        if (!(next > theta)) break;  // a step too small to move theta would never end
        theta = next;
    }
}

}  // namespace

void drawCircle(float x, float y, float radius, std::uint32_t colour, float aspect, float start, float end,
                bool fill, int mode)
{
    Point centre = raster::takePoint(x, y, mode);
    Canvas canvas = raster::workCanvas();
    if (!canvas.pixels || !(radius > 0.0f)) return;
    if (aspect == 0.0f) aspect = 1.0f;
    float a = aspect > 1.0f ? radius / aspect : radius;
    float b = aspect > 1.0f ? radius : radius * aspect;
    // Bounds the step count of arcs and keeps the midpoint terms within 64 bits.
    const float reach = 20000.0f;
    if (!(a >= 0.0f) || !(b >= 0.0f) || a > reach || b > reach) return;

    if (start == 0.0f && end == wholeEllipseEnd) {
        long long ra = raster::roundCoordinate(a);
        long long rb = raster::roundCoordinate(b);
        raster::Rect extent{static_cast<int>(centre.x - ra), static_cast<int>(centre.y - rb),
                            static_cast<int>(centre.x + ra), static_cast<int>(centre.y + rb)};
        if (extent.intersect(canvas.bounds()).empty()) return;
        midpointEllipse({canvas, centre, colour, fill}, ra, rb);
        return;
    }
    arc(canvas, centre, a, b, start, end, colour);
}
