// The sharp scaler's wide lanes and its row strides against its portable implementation,
// bit for bit, at the sizes where their paths part: factors just above 1 x, just below, at and
// just above 2 x, the screens the program meets, odd sizes, shapes other than the page's,
// reductions below 1 x, and pages narrower than one group of lanes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/common/SharpScale.h"

namespace {

struct Case {
    int pageW, pageH, width, height;
};

constexpr Case cases[] = {
    {800, 600, 801, 601},   {800, 600, 809, 607},   {800, 600, 1024, 768},   {800, 600, 1023, 767},
    {800, 600, 1067, 800},  {800, 600, 1440, 1080}, {800, 600, 1441, 1081},  {800, 600, 1599, 1199},
    {800, 600, 1600, 1200}, {800, 600, 1601, 1201}, {800, 600, 1920, 1440},  {800, 600, 2880, 2160},
    {800, 600, 799, 599},   {800, 600, 400, 300},   {800, 600, 1366, 768},   {800, 600, 813, 1201},
    {800, 600, 160, 120},   {800, 600, 250, 190},   {800, 600, 266, 200},    {800, 600, 267, 201},
    {23, 17, 24, 18},       {23, 17, 45, 33},       {23, 17, 46, 34},        {23, 17, 47, 35},
    {9, 7, 10, 8},          {9, 7, 17, 13},         {9, 7, 19, 15},          {8, 5, 9, 6},
    {7, 5, 13, 9},          {3, 2, 5, 4},           {1, 1, 9, 9},            {31, 29, 61, 58},
};

// Random colours and alphas where each row may repeat the one above and each pixel the one
// before it, so that runs and repeated rows meet every group and tail of lanes.
std::vector<std::uint32_t> randomPage(int pageW, int pageH, std::mt19937& random)
{
    std::vector<std::uint32_t> page(static_cast<std::size_t>(pageW) * pageH);
    for (int y = 0; y < pageH; ++y) {
        std::uint32_t* row = page.data() + static_cast<std::size_t>(y) * pageW;
        if (y > 0 && random() % 4 == 0) {
            std::copy(row - pageW, row, row);
            continue;
        }
        for (int x = 0; x < pageW; ++x) row[x] = x > 0 && random() % 2 == 0 ? row[x - 1] : static_cast<std::uint32_t>(random());
    }
    return page;
}

std::vector<std::uint32_t> scaled(const std::vector<std::uint32_t>& page, const Case& c, int stride,
                                  SharpLanes lanes)
{
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(stride) * c.height, 0x5A5A5A5A);
    scaleSharp(page, c.pageW, c.pageH, c.width, c.height, picture, stride, lanes);
    return picture;
}

std::size_t differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
}

TEST(SharpScaleLanes, TheWideLanesGiveThePortablePixels)
{
    int tried = 0;
    std::mt19937 random(35);
    for (SharpLanes lanes : {SharpLanes::lanes256, SharpLanes::lanes512}) {
        if (!sharpScaleRuns(lanes)) continue;
        ++tried;
        for (const Case& c : cases) {
            const auto page = randomPage(c.pageW, c.pageH, random);
            EXPECT_EQ(differences(scaled(page, c, c.width, lanes), scaled(page, c, c.width, SharpLanes::portable)), 0u)
                << (lanes == SharpLanes::lanes256 ? 256 : 512) << "-bit lanes, " << c.pageW << "x" << c.pageH
                << " to " << c.width << "x" << c.height;
        }
    }
    if (tried == 0) GTEST_SKIP() << "this processor has no wide lanes";
}

// Below 1 x the widest lanes gather each target pixel's two taps: reductions by factors from
// just below 1 x to a fifth, widths of whole groups and with a tail, to and from the page's
// last column and row, and pages narrower than a group of lanes enlarged.
TEST(SharpScaleLanes, GatheredReductionsGiveThePortablePixels)
{
    if (!sharpScaleRuns(SharpLanes::lanes512)) GTEST_SKIP() << "this processor has no 512-bit lanes";
    constexpr Case reductions[] = {
        {800, 600, 798, 598}, {800, 600, 640, 480}, {800, 600, 533, 400}, {800, 600, 401, 301},
        {800, 600, 320, 240}, {800, 600, 161, 121}, {800, 600, 16, 12},   {801, 601, 400, 300},
        {37, 29, 16, 12},     {37, 29, 17, 13},     {37, 29, 32, 25},     {37, 29, 36, 28},
        {12, 9, 16, 12},      {15, 11, 31, 23},     {16, 3, 17, 4},       {61, 2, 47, 1},
    };
    std::mt19937 random(38);
    for (const Case& c : reductions) {
        const auto page = randomPage(c.pageW, c.pageH, random);
        EXPECT_EQ(differences(scaled(page, c, c.width, SharpLanes::lanes512),
                              scaled(page, c, c.width, SharpLanes::portable)),
                  0u)
            << c.pageW << "x" << c.pageH << " to " << c.width << "x" << c.height;
    }
}

// Rows apart by more than the width hold the packed picture's rows and leave the gaps alone.
TEST(SharpScaleLanes, StridedRowsHoldThePackedRows)
{
    std::mt19937 random(36);
    for (SharpLanes lanes : {SharpLanes::lanes256, SharpLanes::lanes512, SharpLanes::portable})
        for (const Case& c : cases) {
            const auto page = randomPage(c.pageW, c.pageH, random);
            const int stride = c.width + 5;
            const auto packed = scaled(page, c, c.width, lanes);
            const auto strided = scaled(page, c, stride, lanes);
            std::size_t wrong = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < stride; ++x) {
                    const std::uint32_t got = strided[static_cast<std::size_t>(y) * stride + x];
                    const std::uint32_t want =
                        x < c.width ? packed[static_cast<std::size_t>(y) * c.width + x] : 0x5A5A5A5Au;
                    wrong += got != want ? 1 : 0;
                }
            EXPECT_EQ(wrong, 0u) << c.pageW << "x" << c.pageH << " to " << c.width << "x" << c.height;
        }
}

// A plan kept from one size is never used for another: sizes alternate between calls.
TEST(SharpScaleLanes, AlternatingSizesGiveEachItsOwnPixels)
{
    std::mt19937 random(37);
    const auto page = randomPage(800, 600, random);
    const Case first{800, 600, 1441, 1081};
    const Case second{800, 600, 1440, 1081};
    const auto firstAlone = scaled(page, first, first.width, SharpLanes::portable);
    const auto secondAlone = scaled(page, second, second.width, SharpLanes::portable);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(differences(scaled(page, first, first.width, SharpLanes::widest), firstAlone), 0u);
        EXPECT_EQ(differences(scaled(page, second, second.width, SharpLanes::widest), secondAlone), 0u);
    }
}

}  // namespace
