// Where the page goes in a window of another size, and where a point of the window lies on
// the page. Every backend that scales the picture uses this one rule, so that the desktop,
// the browser and Windows letterbox alike and map the pointer back alike.
#pragma once

// The largest rectangle of the page's aspect that fits an output of outW x outH pixels,
// centred. whole is the largest whole multiple of the page that fits (0 when the output is
// smaller than the page); exact tells that the rectangle is the page times whole.
struct PictureFit {
    int x;
    int y;
    int width;
    int height;
    int whole;
    bool exact;
};

PictureFit fitPicture(int outW, int outH, int pageW, int pageH);

// The page at the largest whole multiple that fits, centred (crisp: every page pixel a
// square of whole x whole output pixels); below 1 x the smooth fit of fitPicture.
PictureFit fitWholeMultiple(int outW, int outH, int pageW, int pageH);

// The page pixel under the output point (outX, outY), a real position in output pixels
// (a pixel's centre is at +0.5); false when it lies outside the picture.
bool pagePointOf(const PictureFit& fit, int pageW, int pageH, double outX, double outY,
                 int& x, int& y);
