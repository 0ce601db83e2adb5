// The lens: two arcs about 3.1415 (not pi) with their centres d from the lens centre line,
// closed at the rims and filled blue, thinner for longer focal lengths.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/bench/BenchFrame.h"

namespace {

TEST(LensArcs, StartLens)
{
    const LensArcs arcs = lensArcs(150, 240);
    EXPECT_EQ(arcs.centreOffset, 228);
    EXPECT_NEAR(arcs.leftStart, 2.8237, 5e-5);
    EXPECT_NEAR(arcs.leftEnd, 3.4593, 5e-5);
    EXPECT_NEAR(arcs.rightStart, 5.9652, 5e-5);
    EXPECT_NEAR(arcs.rightEnd, 6.6008, 5e-5);
    // Placed about the float 3.1415 and its double, not about pi.
    EXPECT_NEAR((arcs.leftStart + arcs.leftEnd) / 2.0, 3.1415, 1e-6);
    EXPECT_NEAR((arcs.rightStart + arcs.rightEnd) / 2.0, 6.2830, 1e-6);
}

struct LensSize {
    int focalLength;
    int halfWidth;  // columns each side of the centre line
};

void PrintTo(const LensSize& s, std::ostream* os)
{
    *os << "f " << s.focalLength;
}

class LensPixels : public BenchFrame, public ::testing::WithParamInterface<LensSize> {};

// The lens alone over the background: outline and fill together span the rims vertically
// and r - d columns each side, with blue inside and nothing outside.
TEST_P(LensPixels, SpanFollowsTheFocalLength)
{
    const LensSize size = GetParam();
    clearPage();
    drawLens(400, 150, 2 * size.focalLength);
    int left = 800, right = -1, top = 600, bottom = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t p = pixel(x, y);
            if (p == backgroundGrey)
                continue;
            ASSERT_TRUE(p == lensBlue || p == lensOutline) << "at " << x << ", " << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, 400 - size.halfWidth);
    EXPECT_EQ(right, 400 + size.halfWidth);
    EXPECT_EQ(top, 65);
    EXPECT_EQ(bottom, 215);
    for (int y = 70; y <= 210; ++y)
        EXPECT_EQ(pixel(400, y), lensBlue) << y;
    for (int x = 401 - size.halfWidth; x <= 399 + size.halfWidth; ++x)
        EXPECT_EQ(pixel(x, 140), lensBlue) << x;
    EXPECT_EQ(pixel(400 - size.halfWidth, 140), lensOutline);
    EXPECT_EQ(pixel(400 + size.halfWidth, 140), lensOutline);
}

INSTANTIATE_TEST_SUITE_P(FocalLengths, LensPixels,
                         ::testing::Values(LensSize{66, 23}, LensSize{120, 12}, LensSize{180, 8}));

}  // namespace
