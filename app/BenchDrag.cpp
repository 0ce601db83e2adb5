// The figures' targets, the press in hand and the map from the pointer's way to the values.
#include "app/BenchDrag.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/Frame.h"
#include "app/ObjectLimits.h"
#include "bench/Rounding.h"
#include "records/BenchState.h"

namespace {

constexpr int leftAlone = 1;
constexpr char redrawToken = '1';

constexpr int leftmostObjectX = -542;
constexpr int smallestHeight = 0;
constexpr int largestHeight = 201;
constexpr int shortestFocus = 66;

constexpr int half = figureTargetPx / 2;

// Inclusive page pixel ranges.
struct Box {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

// Round the tip, a little more above it than below, so that the crown under it stays the
// object's.
Box tipBox()
{
    const int tipY = bench.axisY - bench.objectHeight;
    return {bench.objectX - half, tipY - 18, bench.objectX + half, tipY + 6};
}

// Crown and trunk, at least figureTargetPx wide, reaching that far below the axis so that a
// small figure (whose tip box covers it) can still be taken by its foot.
Box objectBox()
{
    const int halfWidth = std::max(half, bench.objectHeight / 10);
    return {bench.objectX - halfWidth, bench.axisY - bench.objectHeight,
            bench.objectX + halfWidth, bench.axisY + figureTargetPx};
}

// The tick across the axis and the letter beside it (F below, F' above).
Box focusBox(int focusX)
{
    return {focusX - half, bench.axisY - 20, focusX + half, bench.axisY + 26};
}

// What a figure's drag sets: the field, along which axis of the pointer's way and which way
// round, in which steps and within which limits (taken anew at every move, as the other
// values may have changed meanwhile).
struct Figure {
    BenchFigure figure;
    Box (*box)();
    std::int32_t BenchState::*field;
    bool vertical;
    int sign;
    int step;
    int (*lowest)();
    int (*highest)();
};

// Taken from the limits as they stand (ObjectLimits.h), the magnifier mode's included.
int objectXLimit() { return nearestObjectX(); }
int focusLimit() { return longestFocalLength(); }

// In the order a press tests them.
constexpr std::array<Figure, 4> figures{{
    {BenchFigure::objectTip, tipBox, &BenchState::objectHeight, true, -1, 1,
     [] { return smallestHeight; }, [] { return largestHeight; }},
    {BenchFigure::object, objectBox, &BenchState::objectX, false, 1, 2,
     [] { return leftmostObjectX; }, objectXLimit},
    {BenchFigure::frontFocus, [] { return focusBox(bench.lensX - bench.focalLength); },
     &BenchState::focalLength, false, -1, 2, [] { return shortestFocus; }, focusLimit},
    {BenchFigure::rearFocus, [] { return focusBox(bench.lensX + bench.focalLength); },
     &BenchState::focalLength, false, 1, 2, [] { return shortestFocus; }, focusLimit},
}};

// The press in hand.
struct Grip {
    const Figure* figure = nullptr;
    int pressX = 0;
    int pressY = 0;
    int start = 0;  // the figure's value when it went down
    bool dragging = false;
};

Grip grip;

const Figure* figureUnder(int x, int y)
{
    for (const Figure& figure : figures)
        if (figure.box().holds(x, y)) return &figure;
    return nullptr;
}

bool pastSlop(int x, int y)
{
    const long dx = x - grip.pressX;
    const long dy = y - grip.pressY;
    return dx * dx + dy * dy > static_cast<long>(clickSlopPx) * clickSlopPx;
}

// Once the press is a drag, its figure's value at the end of the pointer's way: in its steps
// (toward the press for a part step) and within its limits; the token when it changed.
void followTo(int x, int y)
{
    if (!grip.dragging && !pastSlop(x, y)) return;
    grip.dragging = true;
    const Figure& f = *grip.figure;
    const int way = f.sign * (f.vertical ? y - grip.pressY : x - grip.pressX);
    const int value = std::clamp(grip.start + way / f.step * f.step, f.lowest(), f.highest());
    if (bench.*f.field == value) return;
    bench.*f.field = value;
    bench.lastKey.assign(1, redrawToken);
}

}  // namespace

BenchFigure figureAt(int x, int y)
{
    const Figure* figure = figureUnder(x, y);
    return figure ? figure->figure : BenchFigure::none;
}

bool benchGrabbableAt(int x, int y) { return benchDragActive() || figureUnder(x, y); }

void resetBenchDrag() { grip = Grip{}; }

bool benchDragActive() { return grip.figure && grip.dragging; }

bool followBenchDrag(const MouseState& mouse)
{
    // A new press lets go of the one in hand where its figure stands.
    if (mouse.pressed) resetBenchDrag();
    if (!grip.figure) {
        if (mouse.buttons != leftAlone || !mouse.pressed) return false;
        const Figure* figure = figureUnder(mouse.x, mouse.y);
        if (figure) grip = {figure, mouse.x, mouse.y, bench.*figure->field, false};
        return false;  // the press's own pass is a click pass
    }
    if (mouse.buttons == leftAlone) {
        followTo(mouse.x, mouse.y);
        return grip.dragging;
    }
    // Let go: where it came up counts. Off the picture, or with another button, it ends where
    // it stands: a press that follows is a press of its own.
    if (mouse.buttons == 0) followTo(mouse.x, mouse.y);
    const bool wasDrag = grip.dragging;
    resetBenchDrag();
    return wasDrag;
}

namespace {

// By BenchRange. The object distance is set through objectX, its steps the same 2 px since
// lensX is even.
struct RangeRow {
    int step;
    int (*value)();
    int (*lowest)();
    int (*highest)();
    void (*store)(int);
};

constexpr std::array<RangeRow, benchRangeCount> rangeRows{{
    {2, [] { return bench.lensX - bench.objectX; }, [] { return bench.lensX - objectXLimit(); },
     [] { return bench.lensX - leftmostObjectX; },
     [](int distance) { bench.objectX = bench.lensX - distance; }},
    {1, [] { return bench.objectHeight; }, [] { return smallestHeight; },
     [] { return largestHeight; }, [](int height) { bench.objectHeight = height; }},
    {2, [] { return bench.focalLength; }, [] { return shortestFocus; }, focusLimit,
     [](int focal) { bench.focalLength = focal; }},
}};

// Far beyond every limit, and well inside an int.
constexpr double farPx = 1.0e6;

const RangeRow* rowOf(BenchRange range)
{
    const int at = static_cast<int>(range);
    return at >= 0 && at < benchRangeCount ? &rangeRows[static_cast<std::size_t>(at)] : nullptr;
}

}  // namespace

BenchRangeSpan benchRangeSpan(BenchRange range)
{
    const RangeRow* row = rowOf(range);
    if (!row) return {};
    return {row->value(), row->lowest(), row->highest(), row->step};
}

int benchRangeStep(BenchRange range, double px)
{
    const RangeRow* row = rowOf(range);
    if (!row || std::isnan(px)) return 0;
    const double near = std::clamp(px, -farPx, farPx);
    return roundHalfEven(near / row->step) * row->step;
}

void setBenchRange(BenchRange range, double px)
{
    const RangeRow* row = rowOf(range);
    if (!row || std::isnan(px)) return;
    const int value = std::clamp(benchRangeStep(range, px), row->lowest(), row->highest());
    if (value == row->value()) return;
    row->store(value);
    bench.lastKey.assign(1, redrawToken);
}
