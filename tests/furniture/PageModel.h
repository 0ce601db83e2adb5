// An expected picture of one page for the furniture tests: a copy of the page taken before
// the operation, painted with what the operation should add (boxes, text cells from the
// font table), then compared with the page pixel by pixel. A whole-page compare also
// catches every pixel the operation should have left alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "surface/Font8x16.h"
#include "surface/Surface.h"

inline bool glyphPixel(unsigned char character, int row, int column)
{
    return (font8x16[character][row] & (0x80 >> column)) != 0;
}

class PageModel {
public:
    explicit PageModel(int page)
        : pixels_(pagePixels(page).begin(), pagePixels(page).end()), width_(surfaceWidth()),
          height_(surfaceHeight())
    {
    }

    std::uint32_t at(int x, int y) const { return pixels_[index(x, y)]; }

    void set(int x, int y, std::uint32_t colour)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        pixels_[index(x, y)] = colour;
    }

    // Both corners inclusive, clipped.
    void box(int x1, int y1, int x2, int y2, std::uint32_t colour)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) set(x, y, colour);
    }

    // The top `rows` pixel rows of the text's cells with their top left at (x, y): glyph
    // pixels in foreground; the others in background, or left as they are without one.
    void text(int x, int y, std::string_view text, std::uint32_t foreground,
              std::optional<std::uint32_t> background, int rows)
    {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const auto character = static_cast<unsigned char>(text[k]);
            for (int row = 0; row < rows; ++row) {
                for (int column = 0; column < 8; ++column) {
                    const int px = x + 8 * static_cast<int>(k) + column;
                    if (glyphPixel(character, row, column)) set(px, y + row, foreground);
                    else if (background) set(px, y + row, *background);
                }
            }
        }
    }

    // Expects the page to equal the model; names the first differing pixel and the count.
    void expectMatches(int page) const
    {
        const auto actual = pagePixels(page);
        ASSERT_EQ(actual.size(), pixels_.size());
        int differing = 0;
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            if (actual[i] == pixels_[i]) continue;
            if (differing++ == 0) {
                ADD_FAILURE() << "page " << page << " pixel (" << i % width_ << ", " << i / width_
                              << ") is 0x" << std::hex << actual[i] << ", expected 0x"
                              << pixels_[i];
            }
        }
        EXPECT_EQ(differing, 0) << "pixels that differ from the model on page " << page;
    }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::vector<std::uint32_t> pixels_;
    int width_;
    int height_;
};

// A filled box through the surface, both corners absolute, to give a page a known ground.
inline void paintPage(std::uint32_t colour)
{
    drawLine(0.0f, 0.0f, 799.0f, 599.0f, colour, filledBox, solidStyle, bothAbsolute);
}
