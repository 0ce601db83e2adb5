// Letterboxing and pointer mapping shared by the backends that scale the picture.
#include "platform/common/PictureFit.h"

#include <algorithm>
#include <cmath>

PictureFit fitPicture(int outW, int outH, int pageW, int pageH)
{
    if (outW <= 0 || outH <= 0 || pageW <= 0 || pageH <= 0) return {0, 0, 0, 0, 0, false};
    double scale = std::min(static_cast<double>(outW) / pageW, static_cast<double>(outH) / pageH);
    int w = std::max(1, static_cast<int>(std::lround(pageW * scale)));
    int h = std::max(1, static_cast<int>(std::lround(pageH * scale)));
    int whole = static_cast<int>(std::floor(scale));
    bool exact = whole >= 1 && w == pageW * whole && h == pageH * whole;
    return {(outW - w) / 2, (outH - h) / 2, w, h, whole, exact};
}

PictureFit fitWholeMultiple(int outW, int outH, int pageW, int pageH)
{
    PictureFit fit = fitPicture(outW, outH, pageW, pageH);
    if (fit.whole < 1 || fit.exact) return fit;
    int w = pageW * fit.whole;
    int h = pageH * fit.whole;
    return {(outW - w) / 2, (outH - h) / 2, w, h, fit.whole, true};
}

int sharpMultiple(const PictureFit& fit, int pageW, int pageH)
{
    if (pageW <= 0 || pageH <= 0) return 1;
    // Integer ceilings: a rectangle one pixel wider than a multiple needs the next one.
    int across = (fit.width + pageW - 1) / pageW;
    int down = (fit.height + pageH - 1) / pageH;
    return std::max({1, across, down});
}

namespace {

// A position converted from other units (a browser's CSS pixels times the device pixel ratio,
// kept in single precision) can fall a hair's breadth short of the corner it stands for;
// closer than this to a corner counts as on it. Far above such errors (below 1/1000 of a
// pixel on the largest screens), far below a pixel.
constexpr double cornerSlack = 1.0 / 256;

// The centre of the output pixel that a pointer at position lies on.
double pixelCentreAt(double position)
{
    return std::floor(position + cornerSlack) + 0.5;
}

}  // namespace

bool pagePointOf(const PictureFit& fit, int pageW, int pageH, double outX, double outY,
                 int& x, int& y)
{
    if (fit.width <= 0 || fit.height <= 0) return false;
    double px = std::floor((pixelCentreAt(outX) - fit.x) * pageW / fit.width);
    double py = std::floor((pixelCentreAt(outY) - fit.y) * pageH / fit.height);
    if (!(px >= 0 && py >= 0 && px < pageW && py < pageH)) return false;
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    return true;
}
