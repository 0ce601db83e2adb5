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
// the top right corner when the picture leaves room there; otherwise, outside fullscreen, a
// strip along the bottom is given up for it (near the page's aspect a few per cent of the
// picture: the control is the only way into fullscreen from a page embedded in another and
// for touch alone), unless the picture would fall below 1 x or lose an exact whole multiple;
// otherwise, and in fullscreen (which the browser's own Escape and gestures leave), the
// control is not shown and the picture fills the screen.
PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH,
                      bool fullscreen = false);
