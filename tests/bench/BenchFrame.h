// Fixture for the optical bench: the start position in `bench` and the bench's four drawing
// steps on the composition page over a plain background, as composeFrame runs them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "bench/Annotations.h"
#include "bench/ImageAndRays.h"
#include "bench/LensAndObject.h"
#include "surface/Font8x16.h"
#include "tests/support/HeadlessSurface.h"

inline constexpr std::uint32_t backgroundGrey = 0xFFC8C8C8;
inline constexpr std::uint32_t black = 0xFF000000;
inline constexpr std::uint32_t brown = 0xFF804040;
inline constexpr std::uint32_t green = 0xFF00E600;
inline constexpr std::uint32_t yellow = 0xFFFFFF00;
inline constexpr std::uint32_t grey = 0xFF808080;
inline constexpr std::uint32_t lensBlue = 0xFF5A5AFF;
inline constexpr std::uint32_t lensOutline = 0xFF000002;
// A transparent stamp writes its glyph pixels with alpha 0.
inline constexpr std::uint32_t labelGrey = 0x00808080;

class BenchFrame : public HeadlessSurface {
protected:
    void SetUp() override
    {
        HeadlessSurface::SetUp();
        place(100, 100, 120);
        bench.lensX = 400;
        bench.axisY = 140;
        bench.lensHeight = 150;
    }

    static void place(int objectX, int objectHeight, int focalLength)
    {
        bench.objectX = objectX;
        bench.objectHeight = objectHeight;
        bench.focalLength = focalLength;
    }

    static void clearPage()
    {
        setPages(compositionPage, displayPage);
        drawLine(0, 0, 799, 599, backgroundGrey, filledBox, solidStyle, bothAbsolute);
    }

    static void drawBench()
    {
        clearPage();
        drawLens(bench.lensX, bench.lensHeight, 2 * bench.focalLength);
        drawObject();
        drawImageAndRays();
        drawAnnotations();
    }

    static std::uint32_t pixel(int x, int y) { return pagePixel(compositionPage, x, y); }

    // Whether any pixel of the inclusive rectangle (clipped to the page) has colour.
    static bool anyPixel(int left, int top, int right, int bottom, std::uint32_t colour)
    {
        for (int y = std::max(top, 0); y <= std::min(bottom, 599); ++y)
            for (int x = std::max(left, 0); x <= std::min(right, 799); ++x)
                if (pixel(x, y) == colour)
                    return true;
        return false;
    }

    // The label text stands with its top left at (x, y): label grey exactly on the glyph
    // pixels of the first rows (of 15) of its cells, and no label pixel in the cell after it.
    static void expectLabel(std::string_view text, int x, int y, int rows = 15)
    {
        SCOPED_TRACE(::testing::Message() << '"' << text << "\" at " << x << ", " << y);
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const auto character = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < 8; ++column) {
                    const bool glyph = (font8x16[character][row] & (0x80 >> column)) != 0;
                    const int px = x + 8 * static_cast<int>(i) + column;
                    ASSERT_EQ(pixel(px, y + row) == labelGrey, glyph)
                        << "at " << px << ", " << y + row;
                }
        }
    }
};
