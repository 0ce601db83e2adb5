// The tree figure as data: start points and stroke offsets in multiples of the scale for the
// upright pose (the object); the hanging pose (the image) negates them. Positions follow the
// surface exactly: the start point is computed in double and handed over as a float, every
// further point is the surface's float32 sum of its last point and a float offset.
#include "bench/TreeFigure.h"

#include <array>

#include "bench/FillConfinement.h"
#include "surface/Surface.h"

namespace {

constexpr std::uint32_t outlineBlack = 0xFF000000;
constexpr std::uint32_t trunkBrown = 0xFF804040;
constexpr std::uint32_t crownGreen = 0xFF00E600;

struct Offset {
    double x;
    double y;
};

// A fill seed: either absolute at foot + (x, yScale * scale + yPixels), or relative to the
// end of the outline by (x, yPixels).
struct SeedRule {
    bool fromOutlineEnd;
    double x;
    double yScale;
    double yPixels;
};

struct FigurePart {
    Offset start;  // upright pose, multiples of the scale, from the foot
    std::array<Offset, 4> strokes;
    int strokeCount;
    std::uint32_t fillColour;
    int fillAboveScale;  // the fill is wanted only for scale > this
    SeedRule uprightSeed;
    SeedRule hangingSeed;
};

// Trunk: a parallelogram 0.1 wide with 45-degree ends, from 0.05 below the foot to 0.25
// above it; its seed 2 px above the foot fits inside only above scale 10.
// Crown: a narrow triangle with its apex at the tip; the object's seed lies 1 px right of
// the base's left corner, the image's 2 px past 0.2 of the height below the axis.
constexpr std::array<FigurePart, 2> treeFigure{{
    {{-0.05, -0.05},
     {{{+0.1, +0.1}, {0, -0.2}, {-0.1, -0.1}, {0, +0.2}}},
     4,
     trunkBrown,
     10,
     {false, 0, 0, -2},
     {false, 0, 0, +2}},
    {{-0.1, -0.3},
     {{{+0.2, +0.2}, {-0.1, -0.9}, {-0.1, +0.7}, {0, 0}}},
     3,
     crownGreen,
     -1,
     {true, 1, 0, 0},
     {false, 0, +0.2, +2}},
}};

// Each channel halfway to white, alpha kept.
std::uint32_t lightened(std::uint32_t colour)
{
    std::uint32_t light = colour & 0xFF000000u;
    for (int shift : {16, 8, 0})
        light |= ((((colour >> shift) & 0xFFu) + 0xFFu) / 2) << shift;
    return light;
}

const FigurePart& partOf(FigurePartName part)
{
    return treeFigure[static_cast<int>(part)];
}

// The hanging figure is the upright one turned through 180 degrees about the foot.
double sign(const FigurePlacement& where)
{
    return where.pose == FigurePose::upright ? 1.0 : -1.0;
}

}  // namespace

Outline outlineStrokes(FigurePartName part, const FigurePlacement& where)
{
    const FigurePart& data = partOf(part);
    const double s = sign(where);
    const auto scaled = [&](double multiple) {
        return static_cast<float>(s * multiple * where.scale);
    };
    Outline strokes;
    const float startX = static_cast<float>(where.footX + s * data.start.x * where.scale);
    const float startY = static_cast<float>(where.footY + s * data.start.y * where.scale);
    strokes.push_back({startX, startY, scaled(data.strokes[0].x), scaled(data.strokes[0].y),
                       secondRelative});
    for (int i = 1; i < data.strokeCount; ++i)
        strokes.push_back(
            {0, 0, scaled(data.strokes[i].x), scaled(data.strokes[i].y), bothRelative});
    return strokes;
}

bool wantedFill(FigurePartName part, const FigurePlacement& where, FillCall& fill)
{
    const FigurePart& data = partOf(part);
    if (where.scale <= data.fillAboveScale)
        return false;
    const SeedRule& seed = where.pose == FigurePose::upright ? data.uprightSeed : data.hangingSeed;
    const std::uint32_t colour =
        where.fill == FigureFill::light ? lightened(data.fillColour) : data.fillColour;
    if (seed.fromOutlineEnd) {
        fill = {static_cast<float>(seed.x), static_cast<float>(seed.yPixels), pointRelative,
                colour};
        return true;
    }
    fill = {static_cast<float>(where.footX + seed.x),
            static_cast<float>(where.footY + seed.yScale * where.scale + seed.yPixels),
            pointAbsolute, colour};
    return true;
}

OutlinePoints outlinePoints(const Outline& strokes)
{
    OutlinePoints points;
    FloatPoint last{0, 0};
    for (const OutlineStroke& stroke : strokes) {
        FloatPoint first{stroke.x1, stroke.y1};
        if (stroke.mode == bothRelative)
            first = {last.x + stroke.x1, last.y + stroke.y1};
        if (points.size() == 0)
            points.push_back(first);
        last = {first.x + stroke.x2, first.y + stroke.y2};
        points.push_back(last);
    }
    return points;
}

Pixel seedPixel(const FillCall& fill, FloatPoint outlineEnd)
{
    if (fill.mode == pointRelative)
        return {pixelCoordinate(outlineEnd.x + fill.x), pixelCoordinate(outlineEnd.y + fill.y)};
    return {pixelCoordinate(fill.x), pixelCoordinate(fill.y)};
}

void drawTreeFigure(const FigurePlacement& where)
{
    for (FigurePartName part : {FigurePartName::trunk, FigurePartName::crown}) {
        const Outline strokes = outlineStrokes(part, where);
        for (const OutlineStroke& stroke : strokes)
            drawLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2, outlineBlack, plainLine,
                     solidStyle, stroke.mode);
        FillCall fill{};
        if (wantedFill(part, where, fill) && fillConfined(strokes, fill))
            floodFill(fill.x, fill.y, fill.colour, outlineBlack, fill.mode);
    }
}
