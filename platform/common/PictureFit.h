// Where the page goes in a window of another size, and where a point of the window lies on
// the page. Every backend that scales the picture uses this one rule, so that the desktop,
// the browser and Windows fill, letterbox and map the pointer back alike.
#pragma once

// The largest rectangle of the page's aspect that fits an output of outW x outH pixels,
// centred; the rest of the output is letterbox in the background colour. whole is the largest
// whole multiple of the page that fits (0 when the output is smaller than the page); exact
// tells that the rectangle is the page times whole.
struct PictureFit {
    int x;
    int y;
    int width;
    int height;
    int whole;
    bool exact;
};

PictureFit fitPicture(int outW, int outH, int pageW, int pageH);

// The page at the largest whole multiple that fits, centred (every page pixel a square of
// whole x whole output pixels); below 1 x the fit of fitPicture.
PictureFit fitWholeMultiple(int outW, int outH, int pageW, int pageH);

// The whole multiple of the page at or above the fit's factor in both directions (at least 1):
// the size to enlarge the page to, nearest-neighbour, before a two-tap linear reduction to the
// fit keeps the picture sharp (see SharpScale.h). Equal to whole when the fit is exact.
int sharpMultiple(const PictureFit& fit, int pageW, int pageH);

// The page pixel that a pointer at (outX, outY) presses; false when it lies outside the
// picture. (outX, outY) is where the pointer is, in output pixels: whole numbers are the
// corners between pixels, so a pointer that reports whole pixels (as window systems do) sits
// on a pixel's top left corner. A press maps through the centre of the output pixel it lands
// on, never through the point itself: where the picture is scaled between whole multiples,
// a pixel's corner and its centre can lie on different page pixels, and the pixel's centre
// is what the user sees under the pointer. Every backend maps its pointer here.
bool pagePointOf(const PictureFit& fit, int pageW, int pageH, double outX, double outY,
                 int& x, int& y);
