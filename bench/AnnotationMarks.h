// What the measurement annotations put on the bench, as a table: labels, dimension lines
// and short strokes with their texts and positions, in painting order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "texts/Phrases.h"

enum class MarkKind {
    greyLabel,      // text with its top-left corner at (x, y)
    dimensionLine,  // drawDimensionLine (x, x2, y)
    tick,           // a line from (x, y) down by 8 in colour
    phraseLabel,    // phrase in the run's language, its top-left corner at (x, y)
    nothing,        // a row the frame leaves out (no image: no dimension line of b)
};

struct AnnotationMark {
    MarkKind kind;
    int x;
    int y;
    int x2 = 0;
    std::string text;
    std::uint32_t colour = 0;
    Phrase phrase = Phrase::heading;
};

// The five measured values as their labels show them, in millimetres without the unit
// ("75", "16.8", b of a virtual image "-30"): for the labels and for what is said of the bench
// to screen readers. b and B are empty when no image forms.
struct MeasuredValues {
    std::string objectDistance;  // g
    std::string imageDistance;   // b
    std::string focalLength;     // f
    std::string objectHeight;    // G
    std::string imageHeight;     // B
};
// Of the current `bench`, with this frame's objectDistance and imageHeight.
MeasuredValues measuredValues();

// The marks for the current `bench`; uses its imageDistance and the refreshed
// objectDistance and imageHeight of this frame. With the object in F or inside the focal
// length the labels of b and B stand where they fit and never leave the window.
// Texts are short enough to live inside their strings, so the table allocates nothing.
inline constexpr int annotationMarkCount = 15;
std::array<AnnotationMark, annotationMarkCount> annotationMarks();
