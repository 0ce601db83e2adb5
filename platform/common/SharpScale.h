// The sharp scaler every backend's picture is held to: the page enlarged nearest-neighbour to
// the whole multiple at or above the factor (sharpMultiple), then reduced to the target with
// two-tap linear sampling at each target pixel's centre. Every target pixel then takes colours
// only from page pixels its own area covers, and one that lies wholly inside a page pixel is
// that pixel's colour exactly: at whole multiples every page pixel is a square, in between the
// edges of the squares are shaded, never blurred across. Below 1 x the reduction is smooth.
// Backends with a graphics processor do the same with a render target and linear sampling;
// the others call this one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One target pixel along one axis: the two page pixels its linear sample reads (equal at the
// edges and inside a square) and the weight of the second, in 256ths.
struct ScaleTap {
    int first;
    int second;
    int weight;
};

// The taps of a target of `length` pixels showing a page of `pageLength` pixels enlarged by
// `multiple` first; empty for lengths of 0 and less.
std::vector<ScaleTap> sharpTaps(int length, int pageLength, int multiple);

// The page (pageW x pageH, 0xAARRGGBB, rows packed) scaled to width x height into picture
// (rows packed, at least width * height), opaque (alpha 0xFF).
void scaleSharp(std::span<const std::uint32_t> page, int pageW, int pageH, int width, int height,
                std::span<std::uint32_t> picture);

// Which of the scaler's implementations runs; every one gives the same bits. widest takes
// the processor's widest integer lanes (picked at run time); lanes256 and lanes512 ask for
// 256-bit or 512-bit lanes; portable is the one every compiler builds, and what the others are
// held to.
enum class SharpLanes { widest, lanes256, lanes512, portable };

// Whether this processor runs those lanes itself (otherwise they fall back to portable).
bool sharpScaleRuns(SharpLanes lanes);

// The same into rows `stride` pixels apart (at least width), such as a locked texture's.
void scaleSharp(std::span<const std::uint32_t> page, int pageW, int pageH, int width, int height,
                std::span<std::uint32_t> picture, int stride, SharpLanes lanes);
