// Where the picture and the fullscreen control go on the browser page. The picture fills the
// page by the shared fit rule; the control is shown only where it covers no part of the
// picture and costs it next to nothing.
#pragma once

#include "platform/common/PictureFit.h"

struct PageLayout {
    PictureFit picture;  // in device pixels of the page's viewport
    int multiple;        // the page's enlargement before the reduction (sharpMultiple)
    bool controlShown;
    int controlX;        // top left of the control, device pixels
    int controlY;
};

// viewW x viewH: the viewport in device pixels; control: the control's side in device pixels
// (0 when the browser offers no fullscreen); margin: its distance from the viewport's edges.
// The picture is the largest of the page's aspect that fits (fitPicture). The control sits in
// the top right corner when the picture leaves room there; otherwise a strip along the bottom
// is given up for it if the picture keeps at least 99 % of its width there and stays at 1 x or
// above (and exact, if it was), or if the picture is smaller than the page anyway; otherwise the control is not shown (in fullscreen on a
// screen of the page's aspect, the browser's own way out remains).
PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH);
