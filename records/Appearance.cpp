#include "records/Appearance.h"

#include <array>

Appearance appearance;

namespace {

// Contrast ratios against the bench's grey (200, 200, 200), relative luminance 0.578:
// default rays 1.56, axis 4.6, plane, marks and labels 2.36; contrast mode rays 5.1, axis 7.3,
// plane and marks 7.9, labels 12.6 (measured from the pixels by the tests).
constexpr std::array<Palette, 2> palettes{{
    {0xFFFFFF00, 0xFF804040, 0xFF808080, 0xFF808080, 0xFF808080, 1},
    {0xFF8B008B, 0xFF602020, 0xFF303030, 0xFF303030, 0xFF000001, 2},
}};

}  // namespace

const Palette& palette() { return palettes[appearance.contrast ? 1 : 0]; }
