// The contrast mode: the same picture in the same places, its rays, axis, lens plane and
// marks two pixels across and at least 3:1 against the bench, its labels at least 4.5:1, all
// measured from the frame's pixels; the default mode as it always was.
#include <cmath>
#include <cstdint>
#include <vector>

#include "records/Appearance.h"
#include "tests/bench/BenchFrame.h"

namespace {

double channel(std::uint32_t colour, int shift)
{
    const double c = ((colour >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t colour)
{
    return 0.2126 * channel(colour, 16) + 0.7152 * channel(colour, 8) + 0.0722 * channel(colour, 0);
}

double contrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A transparent stamp writes its glyph pixels with alpha 0.
std::uint32_t stamped(std::uint32_t colour) { return colour & 0x00FFFFFF; }

struct Region {
    int left;
    int top;
    int right;
    int bottom;
};

constexpr Region everywhere{0, 0, 799, 599};

struct Part {
    const char* name;
    std::uint32_t Palette::*colour;
    bool stamp;
    double least;   // the contrast mode's least ratio against the bench
    Region region;  // where only this part has its colour
};

// The axis is brown like the trees' trunks: it is looked at left of the object only.
const Part parts[] = {
    {"rays", &Palette::ray, false, 3.0, everywhere},
    {"axis", &Palette::axis, false, 3.0, {2, 130, 60, 150}},
    {"lens plane", &Palette::lensPlane, false, 3.0, everywhere},
    {"dimension lines", &Palette::mark, false, 3.0, everywhere},
    {"labels", &Palette::label, true, 4.5, everywhere},
};

bool inside(const Region& region, std::size_t i)
{
    const int x = static_cast<int>(i % 800);
    const int y = static_cast<int>(i / 800);
    return x >= region.left && x <= region.right && y >= region.top && y <= region.bottom;
}

// A dash-dot line's one-pixel dot, laid twice: two pixels across the line, alone. The axis's
// dots stay one pixel along it (its dash cycle is anchored at the window's edge for each pass).
template <typename At>
bool inDot(const At& at, int x, int y)
{
    for (int first = y - 1; first <= y; ++first) {
        const bool pair = at(x, first) && at(x, first + 1) && !at(x, first - 1) && !at(x, first + 2);
        if (pair && !at(x - 1, first) && !at(x + 1, first) && !at(x - 1, first + 1) && !at(x + 1, first + 1))
            return true;
    }
    for (int first = x - 1; first <= x; ++first) {
        const bool pair = at(first, y) && at(first + 1, y) && !at(first - 1, y) && !at(first + 2, y);
        if (pair && !at(first, y - 1) && !at(first, y + 1) && !at(first + 1, y - 1) && !at(first + 1, y + 1))
            return true;
    }
    return false;
}

class Contrast : public BenchFrame {
protected:
    void TearDown() override
    {
        appearance.contrast = false;
        BenchFrame::TearDown();
    }

    static std::vector<std::uint32_t> frame(bool contrast)
    {
        appearance.contrast = contrast;
        drawBench();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) pixels.push_back(pixel(x, y));
        return pixels;
    }

    static std::uint32_t shown(const Part& part)
    {
        const std::uint32_t colour = palette().*part.colour;
        return part.stamp ? stamped(colour) : colour;
    }

    // The share of a colour's pixels that lie in a 2 x 2 block of that colour or in a dot two
    // pixels across: 1 for a line two pixels across everywhere, near 0 for a one-pixel line.
    static double thickShare(const std::vector<std::uint32_t>& pixels, std::uint32_t colour,
                             const Region& region)
    {
        const auto at = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 800 && y < 600 && pixels[y * 800 + x] == colour;
        };
        int all = 0;
        int thick = 0;
        for (int y = region.top; y <= region.bottom; ++y) {
            for (int x = region.left; x <= region.right; ++x) {
                if (!at(x, y)) continue;
                ++all;
                bool inBlock = false;
                for (int dy = -1; dy <= 0; ++dy)
                    for (int dx = -1; dx <= 0; ++dx)
                        inBlock |= at(x + dx, y + dy) && at(x + dx + 1, y + dy) &&
                                   at(x + dx, y + dy + 1) && at(x + dx + 1, y + dy + 1);
                thick += inBlock || inDot(at, x, y);
            }
        }
        return all == 0 ? 0.0 : static_cast<double>(thick) / all;
    }
};

TEST_F(Contrast, IsOffByDefault) { EXPECT_FALSE(appearance.contrast); }


TEST_F(Contrast, EveryPartStandsOutFromTheBenchMeasuredFromThePixels)
{
    for (bool contrast : {false, true}) {
        const std::vector<std::uint32_t> pixels = frame(contrast);
        const std::uint32_t benchColour = pixel(5, 5);
        ASSERT_EQ(benchColour, backgroundGrey);
        for (const Part& part : parts) {
            SCOPED_TRACE(std::string(part.name) + (contrast ? " in contrast mode" : " by default"));
            std::uint32_t found = 0;
            bool any = false;
            for (std::uint32_t p : pixels) {
                if (p != shown(part)) continue;
                found = p;
                any = true;
                break;
            }
            ASSERT_TRUE(any);
            const double ratio = contrastRatio(found, benchColour);
            std::printf("%-16s %-8s %5.2f:1\n", part.name, contrast ? "contrast" : "default", ratio);
            if (contrast)
                EXPECT_GE(ratio, part.least);
            else if (!part.stamp && part.colour != &Palette::axis)
                EXPECT_LT(ratio, 3.0);  // why the mode exists: the default stays as it was
        }
    }
}

TEST_F(Contrast, LinesAreTwoPixelsAcrossOnlyInContrastMode)
{
    for (bool contrast : {false, true}) {
        const std::vector<std::uint32_t> pixels = frame(contrast);
        for (const Part& part : parts) {
            if (part.stamp) continue;
            SCOPED_TRACE(std::string(part.name) + (contrast ? " in contrast mode" : " by default"));
            const double share = thickShare(pixels, shown(part), part.region);
            std::printf("%-16s %-8s %4.2f of the pixels two across\n", part.name,
                        contrast ? "contrast" : "default", share);
            if (contrast)
                EXPECT_GE(share, 0.97);
            else
                EXPECT_LE(share, 0.5);  // where the rays meet they cover each other
        }
    }
}

// Each part's pixels of the default frame are that part's in the contrast frame (where no
// later part lies over them), and the labels' glyph pixels are exactly the same.
TEST_F(Contrast, KeepsTheGeometry)
{
    const std::vector<std::uint32_t> plain = frame(false);
    std::vector<std::uint32_t> plainColours;
    for (const Part& part : parts) plainColours.push_back(shown(part));
    const std::vector<std::uint32_t> bold = frame(true);
    for (std::size_t k = 0; k < std::size(parts); ++k) {
        SCOPED_TRACE(parts[k].name);
        const std::uint32_t boldColour = shown(parts[k]);
        int all = 0;
        int kept = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (plain[i] != plainColours[k] || !inside(parts[k].region, i)) continue;
            ++all;
            kept += bold[i] == boldColour;
        }
        ASSERT_GT(all, 0);
        if (parts[k].stamp) {
            EXPECT_EQ(kept, all);
            int boldAll = 0;
            for (std::uint32_t p : bold) boldAll += p == boldColour;  // labels: everywhere
            EXPECT_EQ(boldAll, all);
        } else {
            EXPECT_GE(static_cast<double>(kept) / all, 0.95);
        }
    }
}

}  // namespace
