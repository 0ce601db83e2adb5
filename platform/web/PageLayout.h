// Where the picture and the fullscreen control go on the browser page. The picture always
// fills the page by the shared fit rule; the control lies beside it where the picture leaves
// a corner free, and otherwise over it.
#pragma once

#include "platform/common/PictureFit.h"

struct PageLayout {
    PictureFit picture;  // in device pixels of the page's viewport
    int multiple;        // the page's enlargement before the reduction (sharpMultiple)
    bool controlShown;
    int controlX;        // top left of the control, device pixels
    int controlY;
    bool controlOver;    // the control lies over the picture (the page shows it only on demand)
};

// viewW x viewH: the viewport in device pixels; control: the control's side in device pixels
// (0 when the browser offers no fullscreen); margin: its distance from the edges. The picture
// is the largest of the page's aspect that fits (fitPicture), whatever the control. The
// control sits in the viewport's top right corner when the picture leaves room there (beside
// it, above or to its right); otherwise in the picture's own top right corner, over it, in
// fullscreen too. It is shown whenever the browser offers fullscreen.
PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH,
                      bool fullscreen = false);
