// The page layout rule of the browser program.
#include "platform/web/PageLayout.h"

namespace {

// The room the picture leaves to its right and above it.
bool cornerFree(const PictureFit& fit, int viewW, int need)
{
    return viewW - (fit.x + fit.width) >= need || fit.y >= need;
}

PageLayout withoutControl(const PictureFit& fit, int pageW, int pageH)
{
    return {fit, sharpMultiple(fit, pageW, pageH), false, 0, 0};
}

}  // namespace

PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH, bool fullscreen)
{
    PictureFit full = fitPicture(viewW, viewH, pageW, pageH);
    if (control <= 0) return withoutControl(full, pageW, pageH);
    const int need = control + 2 * margin;
    if (cornerFree(full, viewW, need))
        return {full, sharpMultiple(full, pageW, pageH), true, viewW - control - margin, margin};
    if (fullscreen || viewH - need <= 0) return withoutControl(full, pageW, pageH);
    PictureFit above = fitPicture(viewW, viewH - need, pageW, pageH);
    // At 1 x and above the strip may cost neither a whole multiple's exactness nor the 1 x.
    bool keepsItsKind = above.whole >= 1 && above.exact == full.exact;
    if (above.width <= 0 || (full.whole >= 1 && !keepsItsKind)) return withoutControl(full, pageW, pageH);
    return {above, sharpMultiple(above, pageW, pageH), true, viewW - control - margin, viewH - control - margin};
}
