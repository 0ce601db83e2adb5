// The rows of the measurement annotations. Lengths are shown in millimetres at 4 px per
// mm; b and B to tenths, rounded to even; positions rounded to even where they are reals.
#include "bench/AnnotationMarks.h"

#include "app/BenchState.h"
#include "bench/Rounding.h"
#include "surface/Surface.h"

namespace {

constexpr double pixelsPerMillimetre = 4.0;
constexpr int baseLine = 270;
constexpr std::uint32_t grey = 0xFF808080;
constexpr std::uint32_t black = 0xFF000000;

std::string millimetres(const std::string& number)
{
    return number + " mm";
}

// b to tenths of a millimetre, shown as a float with the 7-digit rule.
std::string imageDistanceText(float b)
{
    const int tenths = roundHalfEven(10.0 * b / pixelsPerMillimetre);
    return numberToText(static_cast<float>(tenths / 10.0));
}

// B to tenths of a millimetre, shown as a double.
std::string imageHeightText(int heightB)
{
    const int tenths = roundHalfEven(10.0 * heightB / pixelsPerMillimetre);
    return numberToText(tenths / 10.0);
}

}  // namespace

std::vector<AnnotationMark> annotationMarks()
{
    const int l = bench.lensX;
    const int a = bench.axisY;
    const int x = bench.objectX;
    const int heightG = bench.objectHeight;
    const int f = bench.focalLength;
    const int g = bench.objectDistance;
    const int heightB = bench.imageHeight;
    const double b = bench.imageDistance;
    const int imageLabelX = roundHalfEven(l + b + 20);
    using enum MarkKind;
    return {
        {greyLabel, roundHalfEven(x + g / 2.0 - 40), baseLine - 2, 0,
         "g = " + millimetres(numberToText(g / pixelsPerMillimetre))},
        {dimensionLine, x, baseLine, l + 1},
        {greyLabel, roundHalfEven(l + b / 2.0 - 40), baseLine - 2, 0,
         "b = " + millimetres(imageDistanceText(bench.imageDistance))},
        {dimensionLine, l, baseLine, roundHalfEven(l + b)},
        {greyLabel, l - 100, baseLine - 40, 0,
         "f = " + millimetres(numberToText(f / pixelsPerMillimetre))},
        {dimensionLine, l - f, baseLine - 25, l + 1},
        {greyLabel, l - f - 3, a + 10, 0, "F"},
        {greyLabel, l + f - 7, a - 18, 0, "F'"},
        {tick, l, baseLine - 90, 0, "", grey},
        {tick, l - f, a - 4, 0, "", black},
        {tick, l + f, a - 4, 0, "", black},
        {greyLabel, x + 15, roundHalfEven(a - heightG / 2.0 - 12), 0, "G ="},
        {greyLabel, x + 15, roundHalfEven(a - heightG / 2.0), 0,
         millimetres(numberToText(heightG / pixelsPerMillimetre))},
        {greyLabel, imageLabelX, roundHalfEven(a + heightB / 2.0 - 15), 0, "B = "},
        {greyLabel, imageLabelX, roundHalfEven(a + heightB / 2.0), 0,
         millimetres(imageHeightText(heightB))},
    };
}
