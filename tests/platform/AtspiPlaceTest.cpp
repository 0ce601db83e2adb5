// Where the desktop's screen-reader layer says a control is: its page box through the window's
// fit to output pixels, and back to the window coordinates a screen reader counts in (fewer
// than output pixels on a HiDPI screen), at the window's place.
#include <gtest/gtest.h>

#include "platform/sdl/AtspiLayer.h"

namespace {

struct PlaceCase {
    const char* what;
    AccessibleBox box;
    WindowPlace place;
    ScreenRect expected;
};

TEST(AtspiPlace, BoxesGoToTheScreenThroughTheFitAndTheOutputScale)
{
    const PlaceCase cases[] = {
        {"1:1", {10, 20, 30, 40}, {37, 21, 800, 600, 800, 600, 800, 600}, {47, 41, 21, 21}},
        {"HiDPI twice", {10, 20, 30, 40}, {100, 50, 800, 600, 1600, 1200, 800, 600}, {110, 70, 21, 21}},
        // Output 1.5 x: pixels 15..46 across, back to window coordinates 10..31 (46 / 1.5 = 30.7).
        {"HiDPI 1.5 x", {10, 20, 30, 40}, {100, 50, 800, 600, 1200, 900, 800, 600}, {110, 70, 22, 22}},
        {"window 1.5 x", {10, 20, 30, 40}, {0, 0, 1200, 900, 1200, 900, 800, 600}, {15, 30, 32, 32}},
        {"letterboxed", {10, 20, 30, 40}, {5, 6, 1000, 600, 1000, 600, 800, 600}, {115, 26, 21, 21}},
        {"one pixel at the far corner", {799, 599, 799, 599}, {0, 0, 800, 600, 800, 600, 800, 600}, {799, 599, 1, 1}},
        {"empty box", {0, 0, -1, -1}, {37, 21, 800, 600, 800, 600, 800, 600}, {37, 21, 0, 0}},
        {"window not yet placed", {10, 20, 30, 40}, {}, {0, 0, 0, 0}},
    };
    for (const PlaceCase& c : cases) {
        const ScreenRect got = screenRectOf(c.box, c.place);
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

}  // namespace
