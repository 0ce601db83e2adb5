// The thin-lens model: g, b as a float from the double equation, B rounded half to even
// from the stored float b; and the focal ray's depth at the lens plane.
#include <gtest/gtest.h>

#include <ostream>

#include "bench/OpticalModel.h"
#include "bench/Rounding.h"
#include "surface/Surface.h"

namespace {

struct ModelCase {
    const char* name;
    int objectX;
    int objectHeight;
    int focalLength;
    int g;
    double b;
    double bTolerance;  // 0: b is exactly this value
    int heightB;
};

constexpr ModelCase modelCases[] = {
    {"start", 100, 100, 120, 300, 200.0, 0, 67},
    {"x104", 104, 100, 120, 296, 201.818, 5e-4, 68},
    {"x102g101", 102, 101, 120, 298, 200.899, 5e-4, 68},
    {"x96", 96, 100, 120, 304, 198.261, 5e-4, 65},
    {"farImage", 218, 201, 180, 182, 16380.0, 0, 18090},
    {"farLeft", -542, 100, 120, 942, 137.52, 5e-3, 15},
    {"halfImageX", 70, 11, 66, 330, 82.5, 0, 3},
    // 212.5 exactly: the tie goes to the even neighbour.
    {"tieToEven", 300, 100, 68, 100, 212.5, 0, 212},
    // G * b / g is 5.4999998 with the float b, 5.5 with the double quotient.
    {"floatBRoundsDown", -530, 72, 66, 930, 71.041664, 1e-6, 5},
    // 5.5000002 with the float b, 5.4999999 with the double quotient.
    {"floatBRoundsUp", -446, 65, 66, 846, 71.584618, 1e-6, 6},
};

void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageValuesTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ImageValuesTest, FollowTheLensEquation)
{
    const ModelCase& c = GetParam();
    const ImageValues v = imageValues(400, c.objectX, c.objectHeight, c.focalLength);
    EXPECT_EQ(v.objectDistance, c.g);
    if (c.bTolerance == 0)
        EXPECT_EQ(v.imageDistance, static_cast<float>(c.b));
    else
        EXPECT_NEAR(v.imageDistance, c.b, c.bTolerance);
    EXPECT_EQ(v.imageHeight, c.heightB);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageValuesTest, ::testing::ValuesIn(modelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FocalRayDepth, MeetsTheRimExactlyAtObjectX120)
{
    EXPECT_EQ(focalRayDepth(100, 120, 280), 75.0);
    EXPECT_NEAR(focalRayDepth(100, 120, 284), 73.17, 5e-3);
    EXPECT_NEAR(focalRayDepth(100, 120, 300), 66.67, 5e-3);
}

TEST(Rounding, TheTwoRulesDifferOnlyAtHalves)
{
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(pixelCoordinate(2.5f), 3);
    EXPECT_EQ(pixelCoordinate(-2.5f), -3);
    EXPECT_EQ(pixelCoordinate(596.65f), 597);
}

}  // namespace
