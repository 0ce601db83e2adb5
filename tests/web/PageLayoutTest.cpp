// Where the browser page puts the picture and the fullscreen control.
#include <gtest/gtest.h>

#include "platform/web/PageLayout.h"

namespace {

bool overlaps(const PageLayout& layout, int control)
{
    const PictureFit& p = layout.picture;
    return layout.controlX < p.x + p.width && p.x < layout.controlX + control
           && layout.controlY < p.y + p.height && p.y < layout.controlY + control;
}

struct LayoutCase {
    const char* what;
    int viewW, viewH, control;
    PictureFit picture;
    bool controlShown;
    int controlX, controlY;
};

TEST(PageLayout, PlacesThePictureCrispAndTheControlBesideIt)
{
    const LayoutCase cases[] = {
        {"room on the right", 1000, 700, 40, {100, 50, 800, 600, 1, true}, true, 954, 6},
        {"2 x with room", 2000, 1400, 80, {200, 100, 1600, 1200, 2, true}, true, 1914, 6},
        {"room above only", 800, 710, 40, {0, 55, 800, 600, 1, true}, true, 754, 6},
        // The picture fills the page exactly: a strip would cost it its 1 x, so no control.
        {"exact fit", 800, 600, 40, {0, 0, 800, 600, 1, true}, false, 0, 0},
        {"no fullscreen", 1000, 700, 0, {100, 50, 800, 600, 1, true}, false, 0, 0},
        // Smaller than the page: smooth either way, so the strip is given up for the control.
        {"small", 400, 300, 40, {34, 0, 331, 248, 0, false}, true, 354, 254},
    };
    for (const LayoutCase& c : cases) {
        PageLayout got = layoutPage(c.viewW, c.viewH, c.control, 6, 800, 600);
        EXPECT_EQ(got.picture.x, c.picture.x) << c.what;
        EXPECT_EQ(got.picture.y, c.picture.y) << c.what;
        EXPECT_EQ(got.picture.width, c.picture.width) << c.what;
        EXPECT_EQ(got.picture.height, c.picture.height) << c.what;
        EXPECT_EQ(got.picture.whole, c.picture.whole) << c.what;
        EXPECT_EQ(got.controlShown, c.controlShown) << c.what;
        if (!c.controlShown) continue;
        EXPECT_EQ(got.controlX, c.controlX) << c.what;
        EXPECT_EQ(got.controlY, c.controlY) << c.what;
        EXPECT_FALSE(overlaps(got, c.control)) << c.what;
    }
}

// Over a sweep of window sizes the control never covers the picture, and showing it never
// costs the picture its whole multiple.
TEST(PageLayout, ControlNeverCoversThePictureNorCostsItsMultiple)
{
    for (int w = 200; w <= 2600; w += 37) {
        for (int h = 150; h <= 2000; h += 41) {
            PageLayout got = layoutPage(w, h, 48, 8, 800, 600);
            PictureFit alone = fitWholeMultiple(w, h, 800, 600);
            if (got.controlShown) EXPECT_FALSE(overlaps(got, 48)) << w << "x" << h;
            EXPECT_EQ(got.picture.whole, alone.whole) << w << "x" << h;
            EXPECT_GE(got.controlX, 0);
            EXPECT_LE(got.controlY + 48, h);
        }
    }
}

}  // namespace
