// Pixel helpers for the surface tests: counts, and small regions as ASCII art
// ('#' for the ink colour, '.' for anything else).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "surface/Surface.h"

inline int countPixels(int page, std::uint32_t colour)
{
    auto pixels = pagePixels(page);
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

inline std::vector<std::string> art(int page, int left, int top, int width, int height, std::uint32_t ink)
{
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) row += pagePixel(page, x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// x of every pixel in row y between from and to (inclusive, either order) that has colour.
inline std::vector<int> inkColumns(int page, int y, int from, int to, std::uint32_t colour)
{
    std::vector<int> xs;
    int step = from <= to ? 1 : -1;
    for (int x = from; x != to + step; x += step)
        if (pagePixel(page, x, y) == colour) xs.push_back(x);
    return xs;
}
