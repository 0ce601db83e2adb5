// The page layout rule of the browser program.
#include "platform/web/PageLayout.h"

namespace {

// The room the picture leaves to its right and above it.
bool cornerFree(const PictureFit& fit, int viewW, int need)
{
    return viewW - (fit.x + fit.width) >= need || fit.y >= need;
}

}  // namespace

PageLayout layoutPage(int viewW, int viewH, int control, int margin, int pageW, int pageH, bool)
{
    const PictureFit fit = fitPicture(viewW, viewH, pageW, pageH);
    const int multiple = sharpMultiple(fit, pageW, pageH);
    if (control <= 0) return {fit, multiple, false, 0, 0, false};
    if (cornerFree(fit, viewW, control + 2 * margin))
        return {fit, multiple, true, viewW - control - margin, margin, false};
    return {fit, multiple, true, fit.x + fit.width - control - margin, fit.y + margin, true};
}
