// The range rule, pixel by pixel, in integers.
#include "tests/support/SharpRule.h"

#include <algorithm>
#include <cstdio>

namespace {

// The page pixels that output pixel i of a run of `length` pixels covers along one axis:
// its area is [i, i + 1) * pageLength / length.
struct Cover {
    // Both ends are inclusive, so a cover of a single page pixel has first equal to last.
    int first;
    int last;
};

// Works in whole numbers so that no rounding error can widen or narrow a cover; needs length > 0
// and 0 <= i < length. Shrinking 4 page pixels to 3, pixel 1 has the area 4/3 to 8/3: lo = 4 / 3 =
// 1 and hi = (8 + 2) / 3 - 1 = 2, so it covers 1..2.
Cover coverOf(int i, int length, int pageLength)
{
    long long lo = static_cast<long long>(i) * pageLength / length;
    // The end is rounded up and then lowered by one, so an area that stops exactly on a pixel
    // boundary leaves out the next pixel: 2 page pixels over 4, i = 1, ends at 1 and gives last =
    // 0.
    long long hi = (static_cast<long long>(i + 1) * pageLength + length - 1) / length - 1;
    return {static_cast<int>(lo), static_cast<int>(std::min<long long>(hi, pageLength - 1))};
}

// Channel 0 is red (shift 16), 1 green (shift 8), 2 blue (shift 0); the top byte is never looked
// at.
int channel(std::uint32_t pixel, int c) { return static_cast<int>((pixel >> (16 - 8 * c)) & 0xFF); }

// True when every channel of `pixel` lies within the range of the covered page pixels.
bool withinRange(std::uint32_t pixel, const std::vector<std::uint32_t>& page, int pageW, Cover across,
                 Cover down)
{
    for (int c = 0; c < 3; ++c) {
        // The limits start crossed over, so the first page pixel read sets both. With a cover of
        // one page pixel low equals high, which turns the range test into an exact comparison.
        int low = 255;
        int high = 0;
        for (int y = down.first; y <= down.last; ++y)
            for (int x = across.first; x <= across.last; ++x) {
                int value = channel(page[static_cast<std::size_t>(y) * pageW + x], c);
                low = std::min(low, value);
                high = std::max(high, value);
            }
        int value = channel(pixel, c);
        if (value < low || value > high) return false;
    }
    return true;
}

}  // namespace

std::string checkSharpRule(const std::vector<std::uint32_t>& shown, int outW, int outH,
                           const std::vector<std::uint32_t>& page, int pageW, int pageH,
                           const PictureFit& fit, std::uint32_t background)
{
    // The sizes are tested for sign as well, because an empty picture of width 0 would pass the
    // comparison of sizes.
    if (shown.size() != static_cast<std::size_t>(outW) * outH || outW <= 0 || outH <= 0)
        return "the picture could not be read";
    // The fitted width and height become divisors in coverOf, so neither may be zero.
    if (page.size() != static_cast<std::size_t>(pageW) * pageH || fit.width <= 0 || fit.height <= 0)
        return "no page to compare with";
    long long off = 0;
    long long pureOff = 0;
    long long barsOff = 0;
    char first[200] = "";
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            std::uint32_t pixel = shown[static_cast<std::size_t>(y) * outW + x] & 0xFFFFFF;
            int ix = x - fit.x;
            int iy = y - fit.y;
            bool inside = ix >= 0 && iy >= 0 && ix < fit.width && iy < fit.height;
            bool good = false;
            bool pure = false;
            if (!inside) {
                good = pixel == (background & 0xFFFFFF);
                barsOff += good ? 0 : 1;
            } else {
                Cover across = coverOf(ix, fit.width, pageW);
                Cover down = coverOf(iy, fit.height, pageH);
                // Pure means that the area lies in one page pixel on both axes, where no blending
                // is allowed.
                pure = across.first == across.last && down.first == down.last;
                good = withinRange(pixel, page, pageW, across, down);
                pureOff += !good && pure ? 1 : 0;
            }
            if (good) continue;
            // Every bad pixel is counted, but only the first in reading order gets past this line
            // to be described.
            if (off++ > 0) continue;
            if (!inside) {
                std::snprintf(first, sizeof first, "(%d, %d) in the letterbox: %06X instead of %06X",
                              x, y, pixel, background & 0xFFFFFF);
                continue;
            }
            Cover across = coverOf(ix, fit.width, pageW);
            Cover down = coverOf(iy, fit.height, pageH);
            // The colour in brackets is that of the top left page pixel of the cover; for a pure
            // pixel it is the exact colour expected.
            std::snprintf(first, sizeof first, "(%d, %d): %06X, covering page pixels %d..%d x %d..%d (%06X at the first)",
                          x, y, pixel, across.first, across.last, down.first, down.last,
                          page[static_cast<std::size_t>(down.first) * pageW + across.first] & 0xFFFFFF);
        }
    }
    if (off == 0) return "sharp";
    char text[400];
    std::snprintf(text, sizeof text, "%lld pixels off (%lld pure, %lld in the letterbox), the first at %s",
                  off, pureOff, barsOff, first);
    return text;
}
