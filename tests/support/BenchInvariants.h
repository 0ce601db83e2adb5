// What must hold of the bench after every pass of the interaction loop, whatever the input:
// the values stay inside the loop's limits, and every fill stays inside its figure. Shared
// by the soak and the interaction loop's fuzzer.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "surface/Surface.h"

namespace benchInvariants {

inline constexpr std::uint32_t green = 0xFF00E600;
inline constexpr std::uint32_t brown = 0xFF804040;
inline constexpr std::uint32_t benchGrey = 0xFFC8C8C8;

struct Box {
    double left, top, right, bottom;
    bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

// Object and image figures, each with a margin for the rounding of its vertices.
struct Figures {
    Box object;
    Box image;
    bool hold(int x, int y) const { return object.holds(x, y) || image.holds(x, y); }
};

inline Figures figures()
{
    constexpr double margin = 3;
    const double x = bench.objectX, a = bench.axisY, g = bench.objectHeight;
    const double foot = bench.lensX + static_cast<double>(bench.imageDistance);
    const double b = bench.imageHeight;
    const Box object{x - 0.1 * g - margin, a - g - margin, x + 0.1 * g + margin, a + 0.05 * g + margin};
    // A virtual image (b < 0) stands upright as the object does; without an image b is infinite.
    if (!std::isfinite(foot)) return {object, {0, 0, -1, -1}};
    if (bench.imageDistance < 0)
        return {object, {foot - 0.1 * b - margin, a - b - margin, foot + 0.1 * b + margin, a + 0.05 * b + margin}};
    return {object, {foot - 0.1 * b - margin, a - 0.05 * b - margin, foot + 0.1 * b + margin, a + b + margin}};
}

// A quick look first (a loop the compiler vectorises): most rows hold no fill colour.
inline bool holdsFillColour(const std::uint32_t* row)
{
    unsigned found = 0;
    for (int x = 0; x < 800; ++x) found |= unsigned(row[x] == green) | unsigned(row[x] == brown);
    return found != 0;
}

}  // namespace benchInvariants

// The first pixel of the last frame that shows a fill colour outside both figures, if any;
// empty when every fill kept to its figure. The optical axis is brown too and is allowed on
// its row.
inline std::string escapedFill()
{
    using namespace benchInvariants;
    const Figures f = figures();
    auto pixels = pagePixels(compositionPage);
    for (int y = 0; y < 600; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * 800;
        if (!holdsFillColour(row)) continue;
        for (int x = 0; x < 800; ++x) {
            const std::uint32_t p = row[x];
            if (p != green && p != brown) continue;
            if (p == brown && y == bench.axisY) continue;
            if (f.hold(x, y)) continue;
            return "colour " + std::to_string(p) + " at (" + std::to_string(x) + ", "
                   + std::to_string(y) + ")";
        }
    }
    // Corners that no figure, ray or label ever covers keep the bench background.
    for (auto [x, y] : {std::pair{798, 1}, std::pair{1, 299}}) {
        if (f.hold(x, y)) continue;
        if (pagePixel(compositionPage, x, y) != benchGrey)
            return "bench background lost at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return {};
}

// The invariants that the loop's limits keep; empty when all hold, else the one broken.
inline std::string brokenInvariant()
{
    const BenchState& s = bench;
    // The magnifier mode lets the object come to 2 px from the lens, inside the focal length.
    if (s.objectX % 2 != 0 || s.objectX < -542 || s.objectX > (s.magnifier ? 398 : 332)) return "objectX";
    if (s.focalLength % 2 != 0 || s.focalLength < 66 || s.focalLength > 180) return "focalLength";
    if (s.objectHeight < 0 || s.objectHeight > 201) return "objectHeight";
    if (!s.magnifier && s.lensX - s.objectX < s.focalLength + 2) return "g >= f + 2";
    if (s.lensX - s.objectX < 2) return "g >= 2";
    if (s.objectDistance != s.lensX - s.objectX) return "objectDistance of the last frame";
    const int g = s.objectDistance, f = s.focalLength;
    if (g > f && (!std::isfinite(s.imageDistance) || !(s.imageDistance > s.focalLength))) return "b > f";
    if (g == f && !std::isinf(s.imageDistance)) return "no image for g = f";
    if (g < f && (!std::isfinite(s.imageDistance) || !(s.imageDistance < -g))) return "b < -g";
    if (s.lensX != 400 || s.axisY != 140 || s.lensHeight != 150) return "fixed lens";
    return {};
}
