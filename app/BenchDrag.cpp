// The figures' targets, the press in hand and the map from the pointer's way to the values.
#include "app/BenchDrag.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "app/Frame.h"
#include "records/BenchState.h"

namespace {

constexpr int leftAlone = 1;
constexpr char redrawToken = '1';

constexpr int leftmostObjectX = -542;
constexpr int rightmostObjectX = 332;
constexpr int smallestHeight = 0;
constexpr int largestHeight = 201;
constexpr int shortestFocus = 66;
constexpr int longestFocus = 180;
constexpr int clearance = 2;  // the object stays this much farther from the lens than F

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

struct Target {
    BenchFigure figure;
    Box (*box)();
};

constexpr std::array<Target, 4> targets{{
    {BenchFigure::objectTip, tipBox},
    {BenchFigure::object, objectBox},
    {BenchFigure::frontFocus, [] { return focusBox(bench.lensX - bench.focalLength); }},
    {BenchFigure::rearFocus, [] { return focusBox(bench.lensX + bench.focalLength); }},
}};

// The press in hand.
struct Grip {
    BenchFigure figure = BenchFigure::none;
    int pressX = 0;
    int pressY = 0;
    int objectX = 0;  // the values when it went down
    int objectHeight = 0;
    int focalLength = 0;
    bool dragging = false;
};

Grip grip;

// A way of d pixels in steps of 2, toward the press for an odd d.
int evenStep(int d) { return d / 2 * 2; }

// The values at the end of the pointer's way (dx, dy) from the press.
void follow(int dx, int dy)
{
    const int distanceLimit = bench.lensX - clearance;
    switch (grip.figure) {
    case BenchFigure::object:
        bench.objectX = std::clamp(grip.objectX + evenStep(dx), leftmostObjectX,
                                   std::min(rightmostObjectX, distanceLimit - bench.focalLength));
        break;
    case BenchFigure::objectTip:
        bench.objectHeight = std::clamp(grip.objectHeight - dy, smallestHeight, largestHeight);
        break;
    case BenchFigure::frontFocus:
    case BenchFigure::rearFocus: {
        const int way = grip.figure == BenchFigure::frontFocus ? -dx : dx;
        bench.focalLength = std::clamp(grip.focalLength + evenStep(way), shortestFocus,
                                       std::min(longestFocus, distanceLimit - bench.objectX));
        break;
    }
    case BenchFigure::none: break;
    }
}

bool pastSlop(int x, int y)
{
    const long dx = x - grip.pressX;
    const long dy = y - grip.pressY;
    return dx * dx + dy * dy > static_cast<long>(clickSlopPx) * clickSlopPx;
}

// Moves the figure to the pointer once the press is a drag; the token when a value changed.
void followTo(int x, int y)
{
    if (!grip.dragging && !pastSlop(x, y)) return;
    grip.dragging = true;
    const int before[] = {bench.objectX, bench.objectHeight, bench.focalLength};
    follow(x - grip.pressX, y - grip.pressY);
    const int after[] = {bench.objectX, bench.objectHeight, bench.focalLength};
    if (!std::equal(std::begin(before), std::end(before), std::begin(after)))
        bench.lastKey.assign(1, redrawToken);
}

}  // namespace

BenchFigure figureAt(int x, int y)
{
    for (const Target& target : targets)
        if (target.box().holds(x, y)) return target.figure;
    return BenchFigure::none;
}

bool benchGrabbableAt(int x, int y) { return benchDragActive() || figureAt(x, y) != BenchFigure::none; }

void resetBenchDrag() { grip = Grip{}; }

bool benchDragActive() { return grip.figure != BenchFigure::none && grip.dragging; }

bool followBenchDrag(const MouseState& mouse)
{
    // A new press lets go of the one in hand where its figure stands.
    if (mouse.pressed && grip.figure != BenchFigure::none) resetBenchDrag();
    if (grip.figure == BenchFigure::none) {
        if (mouse.buttons != leftAlone || !mouse.pressed) return false;
        const BenchFigure figure = figureAt(mouse.x, mouse.y);
        if (figure == BenchFigure::none) return false;
        grip = {figure, mouse.x, mouse.y, bench.objectX, bench.objectHeight, bench.focalLength, false};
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
