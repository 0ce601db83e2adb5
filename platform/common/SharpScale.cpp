// The sharp scaler: separable two-tap sampling over the nearest-neighbour multiple, in
// integers, first along x, then along y, each rounded per channel, so that equal taps give
// their colour exactly and mixed ones stay between them.
//
// Most target pixels lie wholly inside one square of the enlarged page and are that page
// pixel's colour; the others, on a square's edge, mix two neighbours with a weight that is
// fixed per column. Along x, the portable mix mixes a page row once per neighbouring pair, a
// vector of channels at a time, and picks each target pixel from those mixes and the row's
// own pixels by a fixed index; where the processor has 256-bit or 512-bit lanes, 8 or 16
// target pixels at a time are gathered from one load of the page row (or, below 1 x, with
// 512-bit lanes, pixel by pixel) and mixed at once.
// Each page row is mixed along x once, into the first target row that shows it alone; a
// target row whose two rows are one is a copy of that row, and only the rows on a square's
// edge are mixed along y, all with one weight. The tables for one size are kept for the next
// call. The page row mixed next is fetched while one is mixed, and large pictures are written
// past the cache, rows mixed along y straight from the mix. Each step gives the same bits as
// mixing every pixel on its own.
#include "platform/common/SharpScale.h"

#include <algorithm>
#include <cstdint>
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

// Not on Windows: there GCC keeps the stack aligned to 16 bytes only, and spills of 256-bit
// values to it would fault.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define OPTIK_WIDE_LANES 1
#include <immintrin.h>

// The same mixes eight or sixteen target pixels at a time, on processors with 256-bit or
// 512-bit integer lanes (chosen at run time). a + (((b - a) * w + 128) >> 8), with the shift rounding down, is
// (a * (256 - w) + b * w + 128) >> 8 exactly; _mm256_mulhrs_epi16 of b - a and w * 128 gives
// that shifted term in one step for weights below 256, which every mixing tap has.

// `lanes` neighbouring target pixels that read page pixels base .. base + lanes along x: the
// first page pixel of each (the next one is mixed in with weight), as an index from base, and
// the weights * 128 per channel in the order that unpacking the pixels to 16-bit lanes gives
// (per 128-bit part, its pixels 0 and 1 in the low half, 2 and 3 in the high half), alpha
// weighted nothing.
template <int lanes>
struct alignas(64) WideGroup {
    std::int32_t index[lanes];
    std::int16_t weight[4 * lanes];
    int base;
};

// Where pixel p's four channels start among the unpacked lanes.
template <int lanes>
constexpr int laneOf(int p)
{
    return (p % 4 < 2 ? 0 : 2 * lanes) + (p / 4) * 8 + (p % 2) * 4;
}

__attribute__((target("avx2"))) inline __m256i mixWide(__m256i a, __m256i b, __m256i weightLow,
                                                       __m256i weightHigh)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i aLow = _mm256_unpacklo_epi8(a, zero);
    const __m256i aHigh = _mm256_unpackhi_epi8(a, zero);
    const __m256i low = _mm256_add_epi16(
        aLow, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(b, zero), aLow), weightLow));
    const __m256i high = _mm256_add_epi16(
        aHigh, _mm256_mulhrs_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(b, zero), aHigh), weightHigh));
    return _mm256_packus_epi16(low, high);
}

// With oneLoad, every group's page pixels and their right neighbours fit one load of lanes
// pixels (each index plus one stays below lanes): one load serves both taps.
template <bool oneLoad>
__attribute__((target("avx2"))) void mixRowWide(const std::uint32_t* row, const std::vector<WideGroup<8>>& groups,
                                                const std::vector<ScaleTap>& tail, std::uint32_t* out)
{
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(opaque));
    const __m256i next = _mm256_set1_epi32(1);
    for (const WideGroup<8>& g : groups) {
        const __m256i index = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.index));
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base));
        const __m256i a = _mm256_permutevar8x32_epi32(pixels, index);
        const __m256i b =
            oneLoad ? _mm256_permutevar8x32_epi32(pixels, _mm256_add_epi32(index, next))
                    : _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + g.base + 1)), index);
        const __m256i mixed = mixWide(a, b, _mm256_load_si256(reinterpret_cast<const __m256i*>(g.weight)),
                                      _mm256_load_si256(reinterpret_cast<const __m256i*>(g.weight + 16)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(mixed, alpha));
        out += 8;
    }
    for (const ScaleTap& tap : tail) *out++ = mix(row[tap.first], row[tap.second], static_cast<std::uint32_t>(tap.weight));
}

// With stream, out is written past the cache (see streamRowWide).
template <bool stream>
__attribute__((target("avx2"))) void mixRowsWide(const std::uint32_t* top, const std::uint32_t* bottom,
                                                 std::uint32_t w, std::uint32_t* out, int width)
{
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(w * 128));
    int x = 0;
    if (stream)
        for (; x < width && (reinterpret_cast<std::uintptr_t>(out + x) & 31) != 0; ++x) out[x] = mix(top[x], bottom[x], w);
    for (; x + 8 <= width; x += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + x));
        const __m256i mixed = mixWide(a, b, weight, weight);
        if (stream) _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x), mixed);
        else _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), mixed);
    }
    for (; x < width; ++x) out[x] = mix(top[x], bottom[x], w);
}

#define OPTIK_WIDEST_TARGET __attribute__((target("avx512f,avx512bw")))

OPTIK_WIDEST_TARGET inline __m512i mixWidest(__m512i a, __m512i b, __m512i weightLow, __m512i weightHigh)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i aLow = _mm512_unpacklo_epi8(a, zero);
    const __m512i aHigh = _mm512_unpackhi_epi8(a, zero);
    const __m512i low = _mm512_add_epi16(
        aLow, _mm512_mulhrs_epi16(_mm512_sub_epi16(_mm512_unpacklo_epi8(b, zero), aLow), weightLow));
    const __m512i high = _mm512_add_epi16(
        aHigh, _mm512_mulhrs_epi16(_mm512_sub_epi16(_mm512_unpackhi_epi8(b, zero), aHigh), weightHigh));
    return _mm512_packus_epi16(low, high);
}

template <bool oneLoad>
OPTIK_WIDEST_TARGET void mixRowWidest(const std::uint32_t* row, const std::vector<WideGroup<16>>& groups,
                                      const std::vector<ScaleTap>& tail, std::uint32_t* out)
{
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(opaque));
    const __m512i next = _mm512_set1_epi32(1);
    for (const WideGroup<16>& g : groups) {
        const __m512i index = _mm512_load_si512(g.index);
        const __m512i pixels = _mm512_loadu_si512(row + g.base);
        const __m512i a = _mm512_maskz_permutexvar_epi32(0xFFFF, index, pixels);
        const __m512i b = oneLoad ? _mm512_maskz_permutexvar_epi32(0xFFFF, _mm512_add_epi32(index, next), pixels)
                                  : _mm512_maskz_permutexvar_epi32(0xFFFF, index, _mm512_loadu_si512(row + g.base + 1));
        const __m512i mixed = mixWidest(a, b, _mm512_load_si512(g.weight), _mm512_load_si512(g.weight + 32));
        _mm512_storeu_si512(out, _mm512_or_si512(mixed, alpha));
        out += 16;
    }
    for (const ScaleTap& tap : tail) *out++ = mix(row[tap.first], row[tap.second], static_cast<std::uint32_t>(tap.weight));
}

// Below 1 x, sixteen target pixels read page pixels too far apart for one load: their two
// taps are gathered one by one.
struct alignas(64) GatherGroup {
    std::int32_t first[16];
    std::int32_t second[16];
    std::int16_t weight[64];
};

OPTIK_WIDEST_TARGET void mixRowGathered(const std::uint32_t* row, const std::vector<GatherGroup>& groups,
                                        const std::vector<ScaleTap>& tail, std::uint32_t* out)
{
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(opaque));
    const __m512i none = _mm512_setzero_si512();
    for (const GatherGroup& g : groups) {
        const __m512i a = _mm512_mask_i32gather_epi32(none, 0xFFFF, _mm512_load_si512(g.first), row, 4);
        const __m512i b = _mm512_mask_i32gather_epi32(none, 0xFFFF, _mm512_load_si512(g.second), row, 4);
        const __m512i mixed = mixWidest(a, b, _mm512_load_si512(g.weight), _mm512_load_si512(g.weight + 32));
        _mm512_storeu_si512(out, _mm512_or_si512(mixed, alpha));
        out += 16;
    }
    for (const ScaleTap& tap : tail) *out++ = mix(row[tap.first], row[tap.second], static_cast<std::uint32_t>(tap.weight));
}

template <bool stream>
OPTIK_WIDEST_TARGET void mixRowsWidest(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t w,
                                       std::uint32_t* out, int width)
{
    const __m512i weight = _mm512_set1_epi16(static_cast<short>(w * 128));
    int x = 0;
    if (stream)
        for (; x < width && (reinterpret_cast<std::uintptr_t>(out + x) & 63) != 0; ++x) out[x] = mix(top[x], bottom[x], w);
    for (; x + 16 <= width; x += 16) {
        const __m512i mixed = mixWidest(_mm512_loadu_si512(top + x), _mm512_loadu_si512(bottom + x), weight, weight);
        if (stream) _mm512_stream_si512(reinterpret_cast<__m512i*>(out + x), mixed);
        else _mm512_storeu_si512(out + x, mixed);
    }
    mixRowsWide<false>(top + x, bottom + x, w, out + x, width - x);
}

// A row from the scaler's own rows (in the cache) to the picture, written past the cache:
// a large picture would only push out of it the rows still to be read.
__attribute__((target("avx2"))) void streamRowWide(std::uint32_t* out, const std::uint32_t* in, int width)
{
    int x = 0;
    for (; x < width && (reinterpret_cast<std::uintptr_t>(out + x) & 31) != 0; ++x) out[x] = in[x];
    for (; x + 8 <= width; x += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)));
    for (; x < width; ++x) out[x] = in[x];
}

OPTIK_WIDEST_TARGET void streamRowWidest(std::uint32_t* out, const std::uint32_t* in, int width)
{
    int x = 0;
    for (; x < width && (reinterpret_cast<std::uintptr_t>(out + x) & 63) != 0; ++x) out[x] = in[x];
    for (; x + 16 <= width; x += 16) _mm512_stream_si512(reinterpret_cast<__m512i*>(out + x), _mm512_loadu_si512(in + x));
    for (; x < width; ++x) out[x] = in[x];
}

// Rows written past the cache are seen by every reader after this.
void streamDone() { _mm_sfence(); }

void streamRow(int lanes, std::uint32_t* out, const std::uint32_t* in, int width)
{
    if (lanes == 16) streamRowWidest(out, in, width);
    else streamRowWide(out, in, width);
}

// The lanes this processor has: 16 or 8 pixels, 0 for none.
int laneCount()
{
    static const int count = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f") ? 16
                             : __builtin_cpu_supports("avx2")                                       ? 8
                                                                                                    : 0;
    return count;
}
#else
int laneCount() { return 0; }
#endif

// Everything a scale of one page size to one target size needs besides the pixels, made once
// and kept for the next call of the same sizes (a window presents at one size for many frames).
struct ScalePlan {
    int pageW = 0;
    int pageH = 0;
    int width = 0;
    int height = 0;
    int lanes = 0;  // pixels mixed at a time along x and y; 0: the portable mix
    bool portableRows = true;  // rows mixed along x by the portable mix all the same
    RowPlan row;
    std::vector<ScaleTap> down;
    std::vector<int> firstAlone;  // per page row, the first target row that shows it alone; -1: none
    std::vector<int> nextRead;    // per page row, the next page row below it that is read; -1: none
#if defined(OPTIK_WIDE_LANES)
    std::vector<WideGroup<8>> groups8;    // target pixels 0 .. 8 * groups8.size() at 8 lanes
    std::vector<WideGroup<16>> groups16;  // or at 16
    std::vector<GatherGroup> gathered;    // or, below 1 x, gathered at 16
    std::vector<ScaleTap> tail;     // the rest, each with a weight below 256
    bool oneLoad = false;           // every group's taps lie in one load (see mixRowWide)
#endif
};

#if defined(OPTIK_WIDE_LANES)
// A tap with a weight below 256: one that reads a single pixel reads it with weight 0.
ScaleTap plainTap(const ScaleTap& tap)
{
    const int single = singleOf(tap);
    return single >= 0 ? ScaleTap{single, single, 0} : tap;
}

// Groups of lanes pixels while their page pixels fit one load of lanes pixels and its
// neighbour inside the row (at or above 1 x, lanes target pixels read at most lanes
// neighbouring page pixels); the rest, and every pixel below 1 x, one at a time.
template <int lanes>
void planWide(const std::vector<ScaleTap>& across, int pageW, std::vector<WideGroup<lanes>>& groups,
              std::vector<ScaleTap>& tail)
{
    std::size_t i = 0;
    for (; i + lanes <= across.size(); i += lanes) {
        const ScaleTap first = plainTap(across[i]);
        const ScaleTap last = plainTap(across[i + lanes - 1]);
        if (first.first + lanes + 1 > pageW || last.first - first.first > lanes - 1) break;
        WideGroup<lanes> group{};
        group.base = first.first;
        for (int p = 0; p < lanes; ++p) {
            const ScaleTap tap = plainTap(across[i + static_cast<std::size_t>(p)]);
            group.index[p] = tap.first - first.first;
            for (int c = 0; c < 3; ++c)
                group.weight[laneOf<lanes>(p) + c] = static_cast<std::int16_t>(tap.weight * 128);
        }
        groups.push_back(group);
    }
    for (; i < across.size(); ++i) tail.push_back(plainTap(across[i]));
}

// Every target pixel in gathered groups of 16, the rest one at a time.
void planGathered(const std::vector<ScaleTap>& across, std::vector<GatherGroup>& groups, std::vector<ScaleTap>& tail)
{
    std::size_t i = 0;
    for (; i + 16 <= across.size(); i += 16) {
        GatherGroup group{};
        for (int p = 0; p < 16; ++p) {
            const ScaleTap tap = plainTap(across[i + static_cast<std::size_t>(p)]);
            group.first[p] = tap.first;
            group.second[p] = tap.second;
            for (int c = 0; c < 3; ++c) group.weight[laneOf<16>(p) + c] = static_cast<std::int16_t>(tap.weight * 128);
        }
        groups.push_back(group);
    }
    for (; i < across.size(); ++i) tail.push_back(plainTap(across[i]));
}
#endif

#if defined(OPTIK_WIDE_LANES)
// Pictures larger than this are written past the cache (measured: from a 1440 x 1080 picture
// on, that is faster than writing them through it).
constexpr std::size_t streamFrom = 4u << 20;
#endif

const ScalePlan& planFor(int pageW, int pageH, int width, int height, int lanes)
{
    thread_local ScalePlan plan;
    if (plan.pageW == pageW && plan.pageH == pageH && plan.width == width && plan.height == height
        && plan.lanes == lanes)
        return plan;
    plan = ScalePlan{};
    PictureFit fit{0, 0, width, height, 0, false};
    const int multiple = sharpMultiple(fit, pageW, pageH);
    const std::vector<ScaleTap> across = sharpTaps(width, pageW, multiple);
#if defined(OPTIK_WIDE_LANES)
    if (lanes == 8) planWide(across, pageW, plan.groups8, plan.tail);
    if (lanes == 16) planWide(across, pageW, plan.groups16, plan.tail);
    auto inOneLoad = [](const auto& groups) {
        return std::all_of(groups.begin(), groups.end(), [](const auto& group) {
            return *std::max_element(std::begin(group.index), std::end(group.index)) + 1
                   < static_cast<int>(std::size(group.index));
        });
    };
    plan.oneLoad = lanes == 16 ? inOneLoad(plan.groups16) : inOneLoad(plan.groups8);
    // Below 1 x (and on pages narrower than a group) no group forms. There 16 lanes gather
    // their pixels; without them, down to a third of the page's width the portable mix, a
    // vector of channels at a time over the whole page row, is faster than one target pixel
    // at a time; further down the target pixels are few.
    if (lanes == 16 && plan.groups16.empty()) {
        plan.tail.clear();
        planGathered(across, plan.gathered, plan.tail);
    }
    plan.portableRows = lanes == 0 || (plan.groups8.empty() && plan.groups16.empty() && plan.gathered.empty() && width * 3 >= pageW);
    if (plan.portableRows) plan.tail.clear();
#endif
    if (plan.portableRows) plan.row = planRow(across, pageW);
    plan.down = sharpTaps(height, pageH, multiple);
    plan.firstAlone.assign(static_cast<std::size_t>(pageH), -1);
    std::vector<bool> read(static_cast<std::size_t>(pageH), false);
    for (int y = height - 1; y >= 0; --y) {
        const ScaleTap& tap = plan.down[static_cast<std::size_t>(y)];
        const int single = singleOf(tap);
        if (single >= 0) plan.firstAlone[static_cast<std::size_t>(single)] = y;
        read[static_cast<std::size_t>(single >= 0 ? single : tap.first)] = true;
        if (single < 0) read[static_cast<std::size_t>(tap.second)] = true;
    }
    plan.nextRead.assign(static_cast<std::size_t>(pageH), -1);
    for (std::size_t r = static_cast<std::size_t>(pageH) - 1; r-- > 0;)
        plan.nextRead[r] = read[r + 1] ? static_cast<int>(r) + 1 : plan.nextRead[r + 1];
    plan.pageW = pageW;
    plan.pageH = pageH;
    plan.width = width;
    plan.height = height;
    plan.lanes = lanes;
    return plan;
}

// One page row mixed along x, the way the plan was made for.
struct RowMixer {
    const ScalePlan& plan;
    std::vector<std::uint32_t> pixels;  // room for the portable mix

    void operator()(const std::uint32_t* row, std::uint32_t* out)
    {
#if defined(OPTIK_WIDE_LANES)
        if (!plan.gathered.empty()) {
            mixRowGathered(row, plan.gathered, plan.tail, out);
            return;
        }
        if (!plan.portableRows && plan.lanes == 16) {
            if (plan.oneLoad) mixRowWidest<true>(row, plan.groups16, plan.tail, out);
            else mixRowWidest<false>(row, plan.groups16, plan.tail, out);
            return;
        }
        if (!plan.portableRows) {
            if (plan.oneLoad) mixRowWide<true>(row, plan.groups8, plan.tail, out);
            else mixRowWide<false>(row, plan.groups8, plan.tail, out);
            return;
        }
#endif
        pixels.resize(2 * static_cast<std::size_t>(plan.pageW));
        mixRow(row, plan.row, pixels.data(), out);
    }
};

// With stream (only with lanes), out is written past the cache.
void mixTwoRows(const ScalePlan& plan, const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t w,
                std::uint32_t* out, bool stream)
{
#if defined(OPTIK_WIDE_LANES)
    if (plan.lanes == 16) {
        if (stream) mixRowsWidest<true>(top, bottom, w, out, plan.width);
        else mixRowsWidest<false>(top, bottom, w, out, plan.width);
        return;
    }
    if (plan.lanes == 8) {
        if (stream) mixRowsWide<true>(top, bottom, w, out, plan.width);
        else mixRowsWide<false>(top, bottom, w, out, plan.width);
        return;
    }
#else
    (void)stream;
#endif
    mixRows(top, bottom, w, out, plan.width);
}

}  // namespace

bool sharpScaleRuns(SharpLanes lanes)
{
    switch (lanes) {
    case SharpLanes::widest:
    case SharpLanes::portable: return true;
    case SharpLanes::lanes256: return laneCount() >= 8;
    case SharpLanes::lanes512: return laneCount() >= 16;
    }
    return false;
}

void scaleSharp(std::span<const std::uint32_t> page, int pageW, int pageH, int width, int height,
                std::span<std::uint32_t> picture)
{
    scaleSharp(page, pageW, pageH, width, height, picture, width, SharpLanes::widest);
}

void scaleSharp(std::span<const std::uint32_t> page, int pageW, int pageH, int width, int height,
                std::span<std::uint32_t> picture, int stride, SharpLanes lanes)
{
    if (pageW <= 0 || pageH <= 0 || width <= 0 || height <= 0 || stride < width) return;
    if (page.size() < static_cast<std::size_t>(pageW) * pageH) return;
    if (picture.size() < static_cast<std::size_t>(stride) * (height - 1) + static_cast<std::size_t>(width)) return;
    // A processor without the lanes asked for runs the portable mix.
    const int count = lanes == SharpLanes::widest     ? laneCount()
                      : lanes == SharpLanes::lanes512 ? (laneCount() >= 16 ? 16 : 0)
                      : lanes == SharpLanes::lanes256 ? (laneCount() >= 8 ? 8 : 0)
                                                      : 0;
    const ScalePlan& plan = planFor(pageW, pageH, width, height, count);
    RowMixer mixer{plan, {}};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    auto rowOf = [&](int y) { return picture.data() + static_cast<std::ptrdiff_t>(y) * stride; };
    auto pageRow = [&](int r) { return page.data() + static_cast<std::ptrdiff_t>(r) * pageW; };
    // Target rows go down the page. A page row is mixed along x once: straight into the
    // first target row that shows it alone (ahead of time when a row between it and the row
    // above reads it first), into a spare row when no row shows it alone. Later rows that
    // show it alone copy that row; rows between two page rows mix theirs along y.
    std::vector<std::uint32_t> spare[2];
    int spareOf[2] = {-1, -1};
#if defined(OPTIK_WIDE_LANES)
    const bool stream = plan.lanes > 0 && static_cast<std::size_t>(stride) * height * 4 > streamFrom;
#else
    const bool stream = false;
#endif
    const std::uint32_t* mixed[2] = {nullptr, nullptr};  // page rows known[], mixed along x
    int known[2] = {-1, -1};
    auto mixedRow = [&](int r, int keep) -> const std::uint32_t* {
        for (int s = 0; s < 2; ++s)
            if (known[s] == r) return mixed[s];
        const int slot = keep == known[0] ? 1 : 0;
        const int alone = plan.firstAlone[static_cast<std::size_t>(r)];
        std::uint32_t* into = nullptr;
        if (alone >= 0 && !stream) {
            into = rowOf(alone);
        } else {
            const int free = spareOf[0] == keep ? 1 : 0;
            spare[free].resize(static_cast<std::size_t>(width));
            spareOf[free] = r;
            into = spare[free].data();
        }
        // Fetching the page row mixed next while this one is mixed hides its way from memory
        // (measured: where the picture is written past the cache; elsewhere it costs more).
        const int next = plan.nextRead[static_cast<std::size_t>(r)];
        if (next >= 0 && stream) {
            const char* ahead = reinterpret_cast<const char*>(pageRow(next));
            for (std::size_t at = 0; at < static_cast<std::size_t>(pageW) * sizeof(std::uint32_t); at += 64)
                __builtin_prefetch(ahead + at);
        }
        mixer(pageRow(r), into);
        known[slot] = r;
        mixed[slot] = into;
        return into;
    };
    for (int y = 0; y < height; ++y) {
        const ScaleTap& tap = plan.down[static_cast<std::size_t>(y)];
        std::uint32_t* out = rowOf(y);
        const int single = singleOf(tap);
        if (single >= 0) {
            const std::uint32_t* row = mixedRow(single, -1);
#if defined(OPTIK_WIDE_LANES)
            if (stream) {
                streamRow(plan.lanes, out, row, width);
                continue;
            }
#endif
            if (row != out) std::memcpy(out, row, rowBytes);
            continue;
        }
        const std::uint32_t* top = mixedRow(tap.first, -1);
        const std::uint32_t* bottom = mixedRow(tap.second, tap.first);
        mixTwoRows(plan, top, bottom, static_cast<std::uint32_t>(tap.weight), out, stream);
    }
#if defined(OPTIK_WIDE_LANES)
    if (stream) streamDone();
#endif
}
