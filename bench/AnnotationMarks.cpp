// The rows of the measurement annotations. Lengths are shown in millimetres at 4 px per
// mm; b and B to tenths, rounded to even; positions rounded to even where they are reals.
#include "bench/AnnotationMarks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bench/OpticalModel.h"
#include "bench/Rounding.h"
#include "records/Appearance.h"
#include "records/BenchState.h"
#include "surface/Surface.h"

namespace {

constexpr double pixelsPerMillimetre = 4.0;
constexpr int baseLine = 270;
constexpr std::uint32_t black = 0xFF000000;
constexpr int pageWidth = 800;
constexpr int cellWidth = 8;
constexpr int labelRows = 15;
// A virtual image's b runs left of the lens, over the g row's stretch: its dimension line and
// label stand higher, below the lens and clear of the figures and the rays, which all pass
// above the axis there.
constexpr int virtualBaseLine = 196;
// Without an image, B's label stands this far above the axis, right of the lens, where no ray
// runs (they all leave the lens downwards).
constexpr int noImageRise = 60;
constexpr int noImageLeft = 20;  // both labels start this far right of the lens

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
    // The fields run x1, y, x2, so y sits between the two ends; the colour stays 0 because
    // drawMark passes it on for ticks only.
    return {MarkKind::dimensionLine, x1, y, x2, {}, 0};
}

AnnotationMark tick(int x, int y, std::uint32_t colour)
{
    return {MarkKind::tick, x, y, 0, {}, colour};
}

AnnotationMark phraseLabel(int x, int y, Phrase phrase)
{
    return {MarkKind::phraseLabel, x, y, 0, {}, 0, phrase};
}

AnnotationMark nothing() { return {MarkKind::nothing, 0, 0, 0, {}, 0}; }

// A label moved right or left as far as it must to stand wholly inside the window.
AnnotationMark labelInside(int x, int y, std::string text)
{
    const int width = cellWidth * static_cast<int>(text.size());
    return label(std::clamp(x, 0, std::max(0, pageWidth - width)), std::max(0, y), std::move(text));
}

// b to tenths of a millimetre, shown as a float with the 7-digit rule.
std::string imageDistanceText(float b)
{
    // A b of 65 px gives 162.5 and so 162, shown as 16.2; 67 px gives 167.5 and so 168, shown as
    // 16.8.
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
    const bool image = std::isfinite(bench.imageDistance);
    return {numberToText(bench.objectDistance / pixelsPerMillimetre),
            image ? imageDistanceText(bench.imageDistance) : std::string(),
            numberToText(bench.focalLength / pixelsPerMillimetre),
            numberToText(bench.objectHeight / pixelsPerMillimetre),
            image ? imageHeightText(bench.imageHeight) : std::string()};
}

namespace {

// Rows of every frame, whatever the image: g, f, F, F', the three ticks, G.
struct CommonMarks {
    AnnotationMark objectDistance, objectDistanceLine, focalLength, focalLengthLine, front, rear,
        lensTick, frontTick, rearTick, objectCaption, objectHeight;
};

CommonMarks commonMarks(const MeasuredValues& values)
{
    const int l = bench.lensX;
    const int a = bench.axisY;
    const int x = bench.objectX;
    const int heightG = bench.objectHeight;
    const int f = bench.focalLength;
    const int g = bench.objectDistance;
    return {label(roundHalfEven(x + g / 2.0 - 40), baseLine - 2, "g = " + millimetres(values.objectDistance)),
            dimension(x, l + 1, baseLine),
            label(l - 100, baseLine - 40, "f = " + millimetres(values.focalLength)),
            dimension(l - f, l + 1, baseLine - 25),
            label(l - f - 3, a + 10, "F"),
            label(l + f - 7, a - 18, "F'"),
            tick(l, baseLine - 90, palette().lensPlane),  // grey by default
            tick(l - f, a - 4, black),
            tick(l + f, a - 4, black),
            label(x + 15, roundHalfEven(a - heightG / 2.0 - 12), "G ="),
            label(x + 15, roundHalfEven(a - heightG / 2.0), millimetres(values.objectHeight))};
}

// The object in F: b and B say that no image forms, beside the lens where the image would be.
std::array<AnnotationMark, annotationMarkCount> noImageMarks()
{
    const CommonMarks c = commonMarks(measuredValues());
    const int l = bench.lensX;
    return {c.objectDistance, c.objectDistanceLine,
            phraseLabel(l + noImageLeft, baseLine - 2, Phrase::noImageDistance), nothing(),
            c.focalLength, c.focalLengthLine, c.front, c.rear, c.lensTick, c.frontTick, c.rearTick,
            c.objectCaption, c.objectHeight,
            phraseLabel(l + noImageLeft, bench.axisY - noImageRise, Phrase::noImageHeight), nothing()};
}

// A virtual image: b negative, its dimension line from the image foot to the lens; B upright,
// its caption and value left of the image, level with its middle.
std::array<AnnotationMark, annotationMarkCount> virtualImageMarks()
{
    const MeasuredValues values = measuredValues();
    const CommonMarks c = commonMarks(values);
    const int l = bench.lensX;
    const double b = bench.imageDistance;
    const std::string heightText = millimetres(values.imageHeight);
    const int heightX = roundHalfEven(l + b - 20) - cellWidth * static_cast<int>(heightText.size());
    const int heightY = std::max(labelRows, roundHalfEven(bench.axisY - bench.imageHeight / 2.0));
    return {c.objectDistance, c.objectDistanceLine,
            labelInside(roundHalfEven(l + b / 2.0 - 40), virtualBaseLine - 2,
                        "b = " + millimetres(values.imageDistance)),
            dimension(roundHalfEven(l + b), l + 1, virtualBaseLine),
            c.focalLength, c.focalLengthLine, c.front, c.rear, c.lensTick, c.frontTick, c.rearTick,
            c.objectCaption, c.objectHeight,
            labelInside(heightX, heightY - labelRows, "B = "),
            labelInside(heightX, heightY, heightText)};
}

}  // namespace

std::array<AnnotationMark, annotationMarkCount> annotationMarks()
{
    switch (imageKind(bench.objectDistance, bench.focalLength)) {
    case ImageKind::none: return noImageMarks();
    case ImageKind::virtualImage: return virtualImageMarks();
    case ImageKind::real: break;
    }
    const int l = bench.lensX;
    const int a = bench.axisY;
    const int heightB = bench.imageHeight;
    const double b = bench.imageDistance;
    const int imageLabelX = roundHalfEven(l + b + 20);
    const MeasuredValues values = measuredValues();
    const CommonMarks c = commonMarks(values);
    return {
        c.objectDistance, c.objectDistanceLine,
        label(roundHalfEven(l + b / 2.0 - 40), baseLine - 2,
              "b = " + millimetres(values.imageDistance)),
        dimension(l, roundHalfEven(l + b), baseLine),
        c.focalLength, c.focalLengthLine, c.front, c.rear, c.lensTick, c.frontTick, c.rearTick,
        c.objectCaption, c.objectHeight,
        label(imageLabelX, roundHalfEven(a + heightB / 2.0 - 15), "B = "),
        label(imageLabelX, roundHalfEven(a + heightB / 2.0), millimetres(values.imageHeight)),
    };
}
