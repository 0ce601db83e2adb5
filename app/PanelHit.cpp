// Hit tests on the panel layout table.
#include "app/PanelHit.h"

#include <algorithm>

namespace {

// Shared by all controls; the layout table supplies only left edge and width.
constexpr int buttonHeight = 20;

// The clickable area of a control as inclusive pixel ranges.
struct Area {
    int left, top, right, bottom;
};

Area areaOf(PanelControl control)
{
    // Leaves out the border: left 100 and width 50 give columns 101 to 149, and the rows run from
    // `panelY` + 1 to `panelY` + 19.
    const PanelButton& button = bench.panel[control];
    return {button.left + 1, bench.panelY + 1, button.left + button.width - 1,
            bench.panelY + buttonHeight - 1};
}

bool holds(const Area& area, int x, int y)
{
    return area.left <= x && x <= area.right && area.top <= y && y <= area.bottom;
}

// Squared distance from (x, y) to the nearest pixel of area.
long squaredDistance(const Area& area, int x, int y)
{
    // Inside the range both differences are at most 0, so 0 wins; right of 149, x = 155 gives 6.
    long dx = std::max({area.left - x, 0, x - area.right});
    long dy = std::max({area.top - y, 0, y - area.bottom});
    return dx * dx + dy * dy;
}

}  // namespace

PanelControl controlUnderPointer()
{
    // Tests the position stored in `bench`, so the loop must store the mouse state first.
    for (int c = 0; c < panelControlCount; ++c) {
        auto control = static_cast<PanelControl>(c);
        if (holds(areaOf(control), bench.mouseX, bench.mouseY)) return control;
    }
    return panelControlCount;
}

PanelControl controlMeantBy(PointerKind kind)
{
    PanelControl under = controlUnderPointer();
    if (under != panelControlCount || kind == PointerKind::mouse) return under;
    constexpr long reach = static_cast<long>(touchReach) * touchReach;
    PanelControl nearest = panelControlCount;
    // One above the limit, so a control exactly at the reach still counts.
    long best = reach + 1;
    bool tie = false;
    for (int c = 0; c < panelControlCount; ++c) {
        auto control = static_cast<PanelControl>(c);
        long distance = squaredDistance(areaOf(control), bench.mouseX, bench.mouseY);
        if (distance > reach || distance > best) continue;
        // Must be set before `best` changes. A strictly nearer control clears an earlier tie; a
        // tie that remains chooses no control.
        tie = distance == best;
        best = distance;
        nearest = control;
    }
    return tie ? panelControlCount : nearest;
}
