// The sharp scaler: separable two-tap sampling over the nearest-neighbour multiple, in
// integers, first along x, then along y, each rounded per channel, so that equal taps give
// their colour exactly and mixed ones stay between them.
#include "platform/common/SharpScale.h"

#include <algorithm>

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

// a and b mixed with b's weight w in 256ths, red and blue side by side in one multiply; each
// channel rounded, so that it stays within the two colours' range and equal colours stay
// exactly themselves.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    std::uint32_t v = 256 - w;
    std::uint32_t redBlue = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t green = (((a >> 8) & 0xFF) * v + ((b >> 8) & 0xFF) * w + 0x80) & 0xFF00;
    return 0xFF000000 | redBlue | green;
}

// One page row mixed along x.
void mixRow(const std::uint32_t* row, const std::vector<ScaleTap>& across, std::vector<std::uint32_t>& mixed)
{
    for (std::size_t i = 0; i < across.size(); ++i) {
        const ScaleTap& tap = across[i];
        mixed[i] = mix(row[tap.first], row[tap.second], static_cast<std::uint32_t>(tap.weight));
    }
}

// Holds the mixed rows of two page rows, the pair a target row reads; neighbouring target
// rows mostly read the same pair.
struct RowCache {
    const std::uint32_t* page;
    int pageW;
    const std::vector<ScaleTap>& across;
    int index[2] = {-1, -1};
    std::vector<std::uint32_t> rows[2];

    const std::vector<std::uint32_t>& row(int pageRow, int slot)
    {
        for (int s = 0; s < 2; ++s)
            if (index[s] == pageRow) return rows[s];
        rows[slot].resize(across.size());
        mixRow(page + static_cast<std::ptrdiff_t>(pageRow) * pageW, across, rows[slot]);
        index[slot] = pageRow;
        return rows[slot];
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
    std::vector<ScaleTap> across = sharpTaps(width, pageW, multiple);
    std::vector<ScaleTap> down = sharpTaps(height, pageH, multiple);
    RowCache cache{page.data(), pageW, across, {-1, -1}, {}};
    for (int y = 0; y < height; ++y) {
        const ScaleTap& tap = down[static_cast<std::size_t>(y)];
        // The second row goes into the slot the first did not take.
        const std::vector<std::uint32_t>& top = cache.row(tap.first, 0);
        int other = cache.index[0] == tap.first ? 1 : 0;
        const std::vector<std::uint32_t>& bottom = cache.row(tap.second, other);
        auto w = static_cast<std::uint32_t>(tap.weight);
        std::uint32_t* out = picture.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = mix(top[static_cast<std::size_t>(x)], bottom[static_cast<std::size_t>(x)], w);
    }
}
