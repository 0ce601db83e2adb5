/*
 * Draws nested black box outlines, each one pixel further in on all four sides, so the ring stays
 * within its box.
 */
#include "furniture/FocusRing.h"

#include <cstdint>

#include "surface/Surface.h"

namespace {

constexpr std::uint32_t ringBlack = 0xFF000000;

}  // namespace

void drawFocusRing(const RingBox& box)
{
    for (int i = 0; i < focusRingWidth; ++i) {
        drawLine(static_cast<float>(box.left + i), static_cast<float>(box.top + i),
                 static_cast<float>(box.right - i), static_cast<float>(box.bottom - i), ringBlack,
                 boxOutline, solidStyle, bothAbsolute);
    }
}
