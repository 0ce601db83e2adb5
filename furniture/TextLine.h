// A line of fixed text at a place on the surface's text grid (row and column from 1).
#pragma once

#include <string_view>

struct TextLine {
    int row;
    int column;
    std::string_view text;
};
