// The sharp scaler, with its runs, row copies and vector lanes, against the plain definition:
// every target pixel mixed on its own from its taps, one channel at a time, along x and then
// along y, each step rounded. Bit for bit, over odd page and target sizes that leave every
// kind of remainder: runs of every length, rows and columns of one pixel, vector tails,
// reductions below 1 x, whole multiples and shapes other than the page's.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"
#include "platform/common/SharpScale.h"

namespace {

// One channel (at shift) of a and b, b weighted w in 256ths, rounded half up.
std::uint32_t channelMix(std::uint32_t a, std::uint32_t b, int w, int shift)
{
    std::uint32_t ca = (a >> shift) & 0xFF;
    std::uint32_t cb = (b >> shift) & 0xFF;
    return ((ca * static_cast<std::uint32_t>(256 - w) + cb * static_cast<std::uint32_t>(w) + 128) / 256) << shift;
}

std::uint32_t pixelMix(std::uint32_t a, std::uint32_t b, int w)
{
    return 0xFF000000 | channelMix(a, b, w, 16) | channelMix(a, b, w, 8) | channelMix(a, b, w, 0);
}

std::vector<std::uint32_t> reference(const std::vector<std::uint32_t>& page, int pageW, int pageH, int width,
                                     int height)
{
    PictureFit fit{0, 0, width, height, 0, false};
    int multiple = sharpMultiple(fit, pageW, pageH);
    std::vector<ScaleTap> across = sharpTaps(width, pageW, multiple);
    std::vector<ScaleTap> down = sharpTaps(height, pageH, multiple);
    auto at = [&](int x, int y) { return page[static_cast<std::size_t>(y) * pageW + x]; };
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const ScaleTap& h = across[static_cast<std::size_t>(x)];
            const ScaleTap& v = down[static_cast<std::size_t>(y)];
            std::uint32_t top = pixelMix(at(h.first, v.first), at(h.second, v.first), h.weight);
            std::uint32_t bottom = pixelMix(at(h.first, v.second), at(h.second, v.second), h.weight);
            picture[static_cast<std::size_t>(y) * width + x] = pixelMix(top, bottom, v.weight);
        }
    return picture;
}

// Random colours with random alpha (the target is opaque whatever the page's alpha), in runs
// of random length so that rows and columns repeat as on a real page.
std::vector<std::uint32_t> randomPage(int pageW, int pageH, std::mt19937& random)
{
    std::vector<std::uint32_t> page(static_cast<std::size_t>(pageW) * pageH);
    std::uint32_t colour = 0;
    for (std::uint32_t& pixel : page) {
        if (random() % 3 != 0) colour = static_cast<std::uint32_t>(random());
        pixel = colour;
    }
    return page;
}

struct Case {
    int pageW, pageH, width, height;
};

TEST(SharpScaleReference, EveryTargetPixelIsThePlainTwoTapMix)
{
    const Case cases[] = {
        {1, 1, 1, 1},       {1, 1, 7, 3},        {3, 1, 11, 5},      {1, 5, 3, 17},
        {7, 5, 9, 6},       {7, 5, 13, 11},      {7, 5, 21, 15},     {7, 5, 5, 3},
        {23, 17, 29, 21},   {23, 17, 31, 22},    {23, 17, 37, 27},   {23, 17, 45, 33},
        {23, 17, 69, 51},   {23, 17, 70, 52},    {23, 17, 97, 71},   {23, 17, 229, 169},
        {23, 17, 11, 8},    {23, 17, 19, 13},    {23, 17, 22, 16},   {23, 17, 23, 17},
        {23, 17, 101, 19},  {23, 17, 17, 101},   {31, 29, 127, 61},  {13, 3, 40, 9},
        {800, 600, 1067, 800}, {800, 600, 1441, 1081}, {800, 600, 1025, 767},
    };
    std::mt19937 random(20261215);
    for (const Case& c : cases) {
        const auto page = randomPage(c.pageW, c.pageH, random);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.width) * c.height, 0x12345678);
        scaleSharp(page, c.pageW, c.pageH, c.width, c.height, picture);
        const auto want = reference(page, c.pageW, c.pageH, c.width, c.height);
        std::size_t wrong = 0;
        std::size_t first = picture.size();
        for (std::size_t i = 0; i < picture.size(); ++i)
            if (picture[i] != want[i]) {
                if (wrong++ == 0) first = i;
            }
        EXPECT_EQ(wrong, 0u) << c.pageW << "x" << c.pageH << " to " << c.width << "x" << c.height
                             << ": first at " << first % static_cast<std::size_t>(c.width) << ","
                             << first / static_cast<std::size_t>(c.width);
    }
}

// The scaler writes its target and nothing past it.
TEST(SharpScaleReference, WritesNothingPastTheTarget)
{
    std::mt19937 random(7);
    const auto page = randomPage(23, 17, random);
    for (int width : {29, 30, 31, 32, 33}) {
        const int height = 21;
        const std::size_t size = static_cast<std::size_t>(width) * height;
        std::vector<std::uint32_t> picture(size + 8, 0xA5A5A5A5);
        scaleSharp(page, 23, 17, width, height, std::span<std::uint32_t>(picture.data(), size));
        for (std::size_t i = size; i < picture.size(); ++i)
            EXPECT_EQ(picture[i], 0xA5A5A5A5u) << "width " << width << ", " << i - size << " past the end";
    }
}

}  // namespace
