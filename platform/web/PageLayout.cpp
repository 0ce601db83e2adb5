// The page layout rule of the browser program.
#include "platform/web/PageLayout.h"

namespace {

// The room the picture leaves to its right and above it.
bool cornerFree(const PictureFit& fit, int viewW, int need)
{
    return viewW - (fit.x + fit.width) >= need || fit.y >= need;
}

}  // namespace

PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH)
{
    PictureFit full = fitWholeMultiple(viewW, viewH, pageW, pageH);
    if (control <= 0) return {full, false, 0, 0};
    const int need = control + 2 * margin;
    if (cornerFree(full, viewW, need)) return {full, true, viewW - control - margin, margin};
    if (viewH - need <= 0) return {full, false, 0, 0};
    PictureFit above = fitWholeMultiple(viewW, viewH - need, pageW, pageH);
    if (above.whole != full.whole || above.width <= 0) return {full, false, 0, 0};
    return {above, true, viewW - control - margin, viewH - control - margin};
}
