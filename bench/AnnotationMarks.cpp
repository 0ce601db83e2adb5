// The rows of the measurement annotations. Lengths are shown in millimetres at 4 px per
// mm; b and B to tenths, rounded to even; positions rounded to even where they are reals.
#include "bench/AnnotationMarks.h"

#include <utility>

#include "bench/Rounding.h"
#include "records/Appearance.h"
#include "records/BenchState.h"
#include "surface/Surface.h"

namespace {

constexpr double pixelsPerMillimetre = 4.0;
constexpr int baseLine = 270;
constexpr std::uint32_t black = 0xFF000000;

std::string millimetres(const std::string& number)
{
    return number + " mm";
}

AnnotationMark label(int x, int y, std::string text)
{
    return {MarkKind::greyLabel, x, y, 0, std::move(text), 0};
}

AnnotationMark dimension(int x1, int x2, int y)
{
    return {MarkKind::dimensionLine, x1, y, x2, {}, 0};
}

AnnotationMark tick(int x, int y, std::uint32_t colour)
{
    return {MarkKind::tick, x, y, 0, {}, colour};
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

MeasuredValues measuredValues()
{
    return {numberToText(bench.objectDistance / pixelsPerMillimetre),
            imageDistanceText(bench.imageDistance),
            numberToText(bench.focalLength / pixelsPerMillimetre),
            numberToText(bench.objectHeight / pixelsPerMillimetre),
            imageHeightText(bench.imageHeight)};
}

std::array<AnnotationMark, annotationMarkCount> annotationMarks()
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
    const MeasuredValues values = measuredValues();
    return {
        label(roundHalfEven(x + g / 2.0 - 40), baseLine - 2,
              "g = " + millimetres(values.objectDistance)),
        dimension(x, l + 1, baseLine),
        label(roundHalfEven(l + b / 2.0 - 40), baseLine - 2,
              "b = " + millimetres(values.imageDistance)),
        dimension(l, roundHalfEven(l + b), baseLine),
        label(l - 100, baseLine - 40, "f = " + millimetres(values.focalLength)),
        dimension(l - f, l + 1, baseLine - 25),
        label(l - f - 3, a + 10, "F"),
        label(l + f - 7, a - 18, "F'"),
        tick(l, baseLine - 90, palette().lensPlane),  // grey by default
        tick(l - f, a - 4, black),
        tick(l + f, a - 4, black),
        label(x + 15, roundHalfEven(a - heightG / 2.0 - 12), "G ="),
        label(x + 15, roundHalfEven(a - heightG / 2.0),
              millimetres(values.objectHeight)),
        label(imageLabelX, roundHalfEven(a + heightB / 2.0 - 15), "B = "),
        label(imageLabelX, roundHalfEven(a + heightB / 2.0), millimetres(values.imageHeight)),
    };
}
