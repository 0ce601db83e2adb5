// The sharp scaler: separable two-tap sampling over the nearest-neighbour multiple, in
// integers, first along x, then along y, each rounded per channel, so that equal taps give
// their colour exactly and mixed ones stay between them.
//
// Most target pixels lie wholly inside one square of the enlarged page and are that page
// pixel's colour; the others, on a square's edge, mix two neighbours with a weight that is
// fixed per column. So a page row is mixed along x once per neighbouring pair, a vector of
// channels at a time, and each target pixel is picked from those mixes and the row's own
// pixels by a fixed index; a target row whose two rows are one is a copy of that mixed row,
// and only the rows on a square's edge are mixed along y, all with one weight. Each step
// gives the same bits as mixing every pixel on its own.
#include "platform/common/SharpScale.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/common/PictureFit.h"

std::vector<ScaleTap> sharpTaps(int length, int pageLength, int multiple)
{
    std::vector<ScaleTap> taps;
    if (length <= 0 || pageLength <= 0 || multiple <= 0) return taps;
    taps.reserve(static_cast<std::size_t>(length));
    // In pixels of the enlarged page (span long), target pixel i's sample point, its centre
    // less half a pixel, is t = ((2i + 1) * span - length) / (2 * length).
    const std::int64_t span = static_cast<std::int64_t>(pageLength) * multiple;
    const std::int64_t denominator = 2 * static_cast<std::int64_t>(length);
    for (int i = 0; i < length; ++i) {
        std::int64_t numerator = (2 * static_cast<std::int64_t>(i) + 1) * span - length;
        if (numerator < 0) {  // before the first pixel's centre: the edge pixel alone
            taps.push_back({0, 0, 0});
            continue;
        }
        std::int64_t left = numerator / denominator;
        std::int64_t rest = numerator - left * denominator;
        std::int64_t right = std::min(left + 1, span - 1);
        int weight = static_cast<int>((rest * 256 + denominator / 2) / denominator);
        taps.push_back({static_cast<int>(left / multiple), static_cast<int>(right / multiple), weight});
    }
    return taps;
}

namespace {

constexpr std::uint32_t opaque = 0xFF000000;

// a and b mixed with b's weight w in 256ths, red and blue side by side in one multiply; each
// channel rounded, so that it stays within the two colours' range and equal colours stay
// exactly themselves. Weight 0 gives a, 256 gives b, each opaque.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    std::uint32_t v = 256 - w;
    std::uint32_t redBlue = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t green = (((a >> 8) & 0xFF) * v + ((b >> 8) & 0xFF) * w + 0x80) & 0xFF00;
    return opaque | redBlue | green;
}

// A tap that reads one page pixel (both taps equal, or a weight of nothing or everything),
// as that pixel's index; -1 for a tap that mixes two.
inline int singleOf(const ScaleTap& tap)
{
    if (tap.first == tap.second || tap.weight == 0) return tap.first;
    if (tap.weight == 256) return tap.second;
    return -1;
}

// Along x, what a target row takes from a page row. A target pixel shows either one page
// pixel or the mix of page pixels j and j + 1; since the page is enlarged to at least the
// target's size, sample points lie at least one enlarged pixel apart, so at most one target
// pixel mixes each such pair. A page row is therefore turned into its pixels made opaque,
// followed by the mix of each pair with that pair's weight, and each target pixel is one of
// those, by a fixed index.
struct RowPlan {
    int pageW = 0;
    std::vector<std::uint32_t> pairWeight;  // per pair j, the weight of j + 1
    std::vector<std::uint16_t> laneWeight;  // the same once per channel, for the vector lanes
    std::vector<std::int32_t> source;       // per target pixel: j, or pageW + j for pair j
};

RowPlan planRow(const std::vector<ScaleTap>& across, int pageW)
{
    RowPlan plan;
    plan.pageW = pageW;
    plan.pairWeight.assign(static_cast<std::size_t>(pageW), 0);
    plan.source.reserve(across.size());
    for (const ScaleTap& tap : across) {
        const int single = singleOf(tap);
        if (single >= 0) {
            plan.source.push_back(single);
        } else {
            plan.pairWeight[static_cast<std::size_t>(tap.first)] = static_cast<std::uint32_t>(tap.weight);
            plan.source.push_back(pageW + tap.first);
        }
    }
    plan.laneWeight.reserve(plan.pairWeight.size() * 4);
    for (std::uint32_t weight : plan.pairWeight)
        plan.laneWeight.insert(plan.laneWeight.end(), 4, static_cast<std::uint16_t>(weight));
    return plan;
}

// A page row's pixels made opaque and its pairs mixed (see RowPlan), into pixels (2 * pageW).
void pixelsAndPairs(const std::uint32_t* row, const RowPlan& plan, std::uint32_t* pixels)
{
    const int pageW = plan.pageW;
    std::uint32_t* pairs = pixels + pageW;
    int j = 0;
#if defined(__SSE2__)
    // Each channel in a 16-bit lane: at most 255 * 256 + 128 before the shift, so nothing
    // overflows. Reads up to pixel j + 4, which must lie on the row.
    const __m128i full = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(opaque));
    for (; j + 5 <= pageW; j += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j + 1));
        const auto* lanes =
            reinterpret_cast<const __m128i*>(plan.laneWeight.data() + 4 * static_cast<std::size_t>(j));
        const __m128i weightLow = _mm_loadu_si128(lanes);
        const __m128i weightHigh = _mm_loadu_si128(lanes + 1);
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, weightLow)),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weightLow));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, weightHigh)),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weightHigh));
        low = _mm_srli_epi16(_mm_add_epi16(low, half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + j), _mm_or_si128(a, alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + j),
                         _mm_or_si128(_mm_packus_epi16(low, high), alpha));
    }
#endif
    for (; j + 1 < pageW; ++j) {
        pixels[j] = row[j] | opaque;
        pairs[j] = mix(row[j], row[j + 1], plan.pairWeight[static_cast<std::size_t>(j)]);
    }
    pixels[pageW - 1] = row[pageW - 1] | opaque;
    pairs[pageW - 1] = pixels[pageW - 1];  // no pair: never read
}

// One page row mixed along x into out; pixels is room for 2 * pageW.
void mixRow(const std::uint32_t* row, const RowPlan& plan, std::uint32_t* pixels, std::uint32_t* out)
{
    pixelsAndPairs(row, plan, pixels);
    const std::int32_t* source = plan.source.data();
    const std::size_t width = plan.source.size();
    std::size_t i = 0;
    for (; i + 4 <= width; i += 4) {
        out[i] = pixels[source[i]];
        out[i + 1] = pixels[source[i + 1]];
        out[i + 2] = pixels[source[i + 2]];
        out[i + 3] = pixels[source[i + 3]];
    }
    for (; i < width; ++i) out[i] = pixels[source[i]];
}

// Two opaque rows mixed along y with one weight.
void mixRows(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t w, std::uint32_t* out,
             int width)
{
    int x = 0;
#if defined(__SSE2__)
    // Each channel in a 16-bit lane: at most 255 * 256 + 128 before the shift, so nothing
    // overflows, and opaque alpha stays opaque.
    const __m128i weight = _mm_set1_epi16(static_cast<short>(w));
    const __m128i rest = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= width; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), rest),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weight));
        __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), rest),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weight));
        low = _mm_srli_epi16(_mm_add_epi16(low, half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x) out[x] = mix(top[x], bottom[x], w);
}

// The mixed rows of the two page rows a target row reads; target rows go down the page, so
// each page row is mixed once.
struct RowCache {
    const std::uint32_t* page;
    const RowPlan& plan;
    std::size_t width;
    int index[2] = {-1, -1};
    std::vector<std::uint32_t> rows[2];
    std::vector<std::uint32_t> pixels;

    const std::uint32_t* row(int pageRow, int keep)
    {
        for (int s = 0; s < 2; ++s)
            if (index[s] == pageRow) return rows[s].data();
        int slot = keep == index[0] ? 1 : 0;
        rows[slot].resize(width);
        pixels.resize(2 * static_cast<std::size_t>(plan.pageW));
        mixRow(page + static_cast<std::ptrdiff_t>(pageRow) * plan.pageW, plan, pixels.data(),
               rows[slot].data());
        index[slot] = pageRow;
        return rows[slot].data();
    }
};

}  // namespace

void scaleSharp(std::span<const std::uint32_t> page, int pageW, int pageH, int width, int height,
                std::span<std::uint32_t> picture)
{
    if (pageW <= 0 || pageH <= 0 || width <= 0 || height <= 0) return;
    if (page.size() < static_cast<std::size_t>(pageW) * pageH) return;
    if (picture.size() < static_cast<std::size_t>(width) * height) return;
    PictureFit fit{0, 0, width, height, 0, false};
    int multiple = sharpMultiple(fit, pageW, pageH);
    const RowPlan plan = planRow(sharpTaps(width, pageW, multiple), pageW);
    const std::vector<ScaleTap> down = sharpTaps(height, pageH, multiple);
    RowCache cache{page.data(), plan, static_cast<std::size_t>(width), {-1, -1}, {}, {}};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y) {
        const ScaleTap& tap = down[static_cast<std::size_t>(y)];
        std::uint32_t* out = picture.data() + static_cast<std::ptrdiff_t>(y) * width;
        const int single = singleOf(tap);
        if (single >= 0) {
            std::memcpy(out, cache.row(single, -1), rowBytes);
            continue;
        }
        const std::uint32_t* top = cache.row(tap.first, -1);
        const std::uint32_t* bottom = cache.row(tap.second, tap.first);
        mixRows(top, bottom, static_cast<std::uint32_t>(tap.weight), out, width);
    }
}
