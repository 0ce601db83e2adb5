// Draws the measurement annotations: walks the table of AnnotationMarks.cpp over a frame
// whose image values drawImageAndRays has just computed. Labels are drawn last of all.
#include "bench/Annotations.h"

#include <cstdint>

#include "bench/AnnotationMarks.h"
#include "bench/OpticalModel.h"
#include "bench/Strokes.h"
#include "furniture/Stamps.h"
#include "records/Appearance.h"
#include "records/BenchState.h"
#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

constexpr int tickLength = 8;

// g and B again from this frame's b: the same rules give the same values.
void refreshImageValues()
{
    bench.objectDistance = bench.lensX - bench.objectX;
    bench.imageHeight = imageHeightOf(bench.objectHeight, bench.imageDistance, bench.objectDistance);
}

void drawMark(const AnnotationMark& mark)
{
    switch (mark.kind) {
    case MarkKind::greyLabel:
        stampGreyText(mark.x, mark.y, mark.text);
        return;
    case MarkKind::dimensionLine:
        drawDimensionLine(mark.x, mark.x2, mark.y);
        return;
    case MarkKind::phraseLabel:
        stampGreyText(mark.x, mark.y, shownText(mark.phrase));
        return;
    case MarkKind::nothing:
        return;
    case MarkKind::tick:
        for (const StrokeOffset& at : strokeOffsets()) {
            drawLine(mark.x + at.dx, mark.y + at.dy, 0, tickLength, mark.colour,
                     plainLine, solidStyle, secondRelative);
        }
        return;
    }
}

}  // namespace

void drawDimensionLine(int x1, int x2, int y)
{
    const int lineY = y + 14;
    const auto greyLine = [](int ax, int ay, int bx, int by) {
        drawStroke(ax, ay, bx, by, palette().mark, solidStyle);
    };
    greyLine(x1 + 1, lineY, x2 - 1, lineY);
    greyLine(x1 + 1, lineY - 4, x1 + 1, lineY + 4);
    greyLine(x2 - 1, lineY - 4, x2 - 1, lineY + 4);
}

void drawAnnotations()
{
    setPages(compositionPage, displayPage);
    refreshImageValues();
    for (const AnnotationMark& mark : annotationMarks())
        drawMark(mark);
}
