// The sharp scaler and the fill rule on a small asymmetric page: every output pixel within
// the range of the page pixels it covers, squares at whole factors, presses mapped back
// into the pixel's own cover.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"
#include "platform/common/SharpScale.h"
#include "tests/support/SharpRule.h"

namespace {

constexpr int pageW = 24;
constexpr int pageH = 18;
constexpr std::uint32_t background = 0xFF000000;

// Strokes one pixel wide, runs of equal pixels, a lone dot and colours far apart, placed
// without symmetry so that a mirrored or shifted picture fails.
std::vector<std::uint32_t> fixturePage()
{
    const std::uint32_t colours[] = {0xFF808080, 0xFFFFFF00, 0xFF00E600, 0xFF804040, 0xFF0000FF, 0xFFFFFFFF};
    std::vector<std::uint32_t> page(pageW * pageH, 0xFFFFFFFF);
    for (int y = 0; y < pageH; ++y)
        for (int x = 0; x < pageW; ++x) {
            std::uint32_t& p = page[static_cast<std::size_t>(y) * pageW + x];
            if (x == 3 || y == 11) p = 0xFF000000;                          // thin strokes
            else if (x > 14 && y < 6) p = colours[(x * 7 + y * 3) % 6];     // a busy corner
            else if (x >= 6 && x < 10 && y >= 2 && y < 9) p = 0xFF00E600;   // a block
        }
    page[static_cast<std::size_t>(15) * pageW + 20] = 0xFF0000FF;  // a lone dot
    return page;
}

// What a window of outW x outH shows: letterbox, and the scaled page in the fitted rectangle.
std::vector<std::uint32_t> shownIn(const std::vector<std::uint32_t>& page, int outW, int outH,
                                   const PictureFit& fit)
{
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(fit.width) * fit.height);
    scaleSharp(page, pageW, pageH, fit.width, fit.height, picture);
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(outW) * outH, background);
    for (int y = 0; y < fit.height; ++y)
        for (int x = 0; x < fit.width; ++x)
            shown[static_cast<std::size_t>(y + fit.y) * outW + x + fit.x] =
                picture[static_cast<std::size_t>(y) * fit.width + x];
    return shown;
}

struct Output {
    int width;
    int height;
};

Output atFactor(double factor)
{
    return {static_cast<int>(std::lround(pageW * factor)), static_cast<int>(std::lround(pageH * factor))};
}

std::vector<Output> outputs()
{
    std::vector<Output> all;
    for (double factor : {1.0, 1.25, 1.28, 1.5, 1.8, 2.0, 2.4, 2.7, 3.0, 3.6})
        all.push_back(atFactor(factor));
    // Aspects other than the page's: bars at the sides, above and below, odd leftovers.
    for (Output other : {Output{70, 30}, Output{30, 70}, Output{41, 40}, Output{100, 61}, Output{57, 43}})
        all.push_back(other);
    return all;
}

TEST(SharpScale, EveryPixelLiesWithinTheRangeOfThePagePixelsItCovers)
{
    const auto page = fixturePage();
    for (Output out : outputs()) {
        PictureFit fit = fitPicture(out.width, out.height, pageW, pageH);
        auto shown = shownIn(page, out.width, out.height, fit);
        EXPECT_EQ(checkSharpRule(shown, out.width, out.height, page, pageW, pageH, fit, background), "sharp")
            << out.width << "x" << out.height;
    }
}

TEST(SharpScale, WholeFactorsGiveEveryPagePixelASquare)
{
    const auto page = fixturePage();
    for (int factor : {1, 2, 3, 4}) {
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(pageW * factor) * pageH * factor);
        scaleSharp(page, pageW, pageH, pageW * factor, pageH * factor, picture);
        int wrong = 0;
        for (int y = 0; y < pageH * factor; ++y)
            for (int x = 0; x < pageW * factor; ++x) {
                std::uint32_t want = page[static_cast<std::size_t>(y / factor) * pageW + x / factor];
                wrong += picture[static_cast<std::size_t>(y) * pageW * factor + x] != want ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << "at " << factor << " x";
    }
}

// The checker itself must catch the faults it is there for: a plain linear stretch of the
// page and nearest-neighbour columns of uneven width.
TEST(SharpScale, TheRuleCatchesPlainLinearStretchingAndUnevenColumns)
{
    const auto page = fixturePage();
    const Output out = atFactor(1.8);
    PictureFit fit = fitPicture(out.width, out.height, pageW, pageH);
    std::vector<ScaleTap> across = sharpTaps(fit.width, pageW, 1);
    std::vector<ScaleTap> down = sharpTaps(fit.height, pageH, 1);
    std::vector<std::uint32_t> linear(static_cast<std::size_t>(out.width) * out.height, background);
    std::vector<std::uint32_t> nearest = linear;
    for (int y = 0; y < fit.height; ++y)
        for (int x = 0; x < fit.width; ++x) {
            const ScaleTap& h = across[static_cast<std::size_t>(x)];
            const ScaleTap& v = down[static_cast<std::size_t>(y)];
            auto at = [&](int px, int py) { return page[static_cast<std::size_t>(py) * pageW + px]; };
            std::uint32_t mixed = 0xFF000000;
            for (int shift : {0, 8, 16}) {
                auto c = [&](std::uint32_t p) { return static_cast<int>((p >> shift) & 0xFF); };
                int top = c(at(h.first, v.first)) * (256 - h.weight) + c(at(h.second, v.first)) * h.weight;
                int bottom = c(at(h.first, v.second)) * (256 - h.weight) + c(at(h.second, v.second)) * h.weight;
                mixed |= static_cast<std::uint32_t>((top * (256 - v.weight) + bottom * v.weight + 32768) >> 16) << shift;
            }
            std::size_t o = static_cast<std::size_t>(y + fit.y) * out.width + x + fit.x;
            linear[o] = mixed;
            // Rounding the pixel's left edge instead of taking its centre: columns of one and two.
            nearest[o] = at(std::min(pageW - 1, (x * pageW + fit.width - 1) / fit.width), y * pageH / fit.height);
        }
    EXPECT_NE(checkSharpRule(linear, out.width, out.height, page, pageW, pageH, fit, background), "sharp");
    EXPECT_NE(checkSharpRule(nearest, out.width, out.height, page, pageW, pageH, fit, background), "sharp");
    auto sharp = shownIn(page, out.width, out.height, fit);
    sharp[0] = 0xFF123456;  // a stain in the letterbox
    EXPECT_NE(checkSharpRule(sharp, out.width, out.height, page, pageW, pageH, fit, background), "sharp");
}

TEST(SharpScale, PressesMapToAPagePixelTheOutputPixelCovers)
{
    for (Output out : outputs()) {
        PictureFit fit = fitPicture(out.width, out.height, pageW, pageH);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                int px = -1;
                int py = -1;
                bool onPage = pagePointOf(fit, pageW, pageH, x + 0.5, y + 0.5, px, py);
                int ix = x - fit.x;
                int iy = y - fit.y;
                bool inside = ix >= 0 && iy >= 0 && ix < fit.width && iy < fit.height;
                ASSERT_EQ(onPage, inside) << out.width << "x" << out.height << " at " << x << "," << y;
                if (!inside) continue;
                EXPECT_GE(px, ix * pageW / fit.width);
                EXPECT_LT(px, ((ix + 1) * pageW + fit.width - 1) / fit.width);
                EXPECT_GE(py, iy * pageH / fit.height);
                EXPECT_LT(py, ((iy + 1) * pageH + fit.height - 1) / fit.height);
            }
    }
}

struct ScreenCase {
    int outW, outH;
    PictureFit fit;
    int multiple;
};

// The real page on the screens the program meets in class.
TEST(SharpScale, TheRealPageFillsCommonScreensAndEnlargesToTheMultipleAbove)
{
    const ScreenCase cases[] = {
        {800, 600, {0, 0, 800, 600, 1, true}, 1},
        {1024, 768, {0, 0, 1024, 768, 1, false}, 2},
        {1280, 800, {106, 0, 1067, 800, 1, false}, 2},
        {1366, 768, {171, 0, 1024, 768, 1, false}, 2},
        {1920, 1080, {240, 0, 1440, 1080, 1, false}, 2},
        {2048, 1536, {0, 0, 2048, 1536, 2, false}, 3},
        {2560, 1440, {320, 0, 1920, 1440, 2, false}, 3},
        {3840, 2160, {480, 0, 2880, 2160, 3, false}, 4},
        {1600, 1200, {0, 0, 1600, 1200, 2, true}, 2},
    };
    for (const ScreenCase& c : cases) {
        PictureFit fit = fitPicture(c.outW, c.outH, 800, 600);
        EXPECT_EQ(fit.x, c.fit.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(fit.y, c.fit.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(fit.width, c.fit.width) << c.outW << "x" << c.outH;
        EXPECT_EQ(fit.height, c.fit.height) << c.outW << "x" << c.outH;
        EXPECT_EQ(fit.whole, c.fit.whole) << c.outW << "x" << c.outH;
        EXPECT_EQ(fit.exact, c.fit.exact) << c.outW << "x" << c.outH;
        EXPECT_EQ(sharpMultiple(fit, 800, 600), c.multiple) << c.outW << "x" << c.outH;
    }
}

}  // namespace
