// Start-up and the frame cycle. Page 0 (static) is painted once; every frame is built on
// page 2 (composition) from a copy of it and then copied whole onto page 3 (display), which
// is always the visible page, so the window never shows a frame half drawn.
#include "app/Frame.h"

#include <cstdint>

#include "app/AccessibleModel.h"
#include "app/BenchDrag.h"
#include "app/InteractionLoop.h"
#include "app/KeyboardRoute.h"
#include "app/Notices.h"
#include "app/ObjectLimits.h"
#include "bench/Annotations.h"
#include "bench/ImageAndRays.h"
#include "bench/LensAndObject.h"
#include "furniture/Panel.h"
#include "furniture/Worksheet.h"
#include "records/Appearance.h"
#include "records/BenchState.h"
#include "surface/Surface.h"
#include "texts/Phrases.h"

namespace {

std::uint32_t opaque(const Rgb& colour)
{
    return 0xFF000000u | static_cast<std::uint32_t>(colour.r) << 16
           | static_cast<std::uint32_t>(colour.g) << 8 | static_cast<std::uint32_t>(colour.b);
}

}  // namespace

void resetBench()
{
    bench.backgroundColour = {200, 200, 200};
    bench.lensX = 400;
    bench.lensHeight = 150;
    bench.axisY = 140;
    bench.objectX = 100;
    bench.objectHeight = 100;
    bench.focalLength = 120;
}

void drawBackground()
{
    setPages(staticPage, displayPage);
    // Starts at (1, 1): column 0 and row 0 keep the page's opaque black, a one-pixel frame
    // along the window's left and top edges.
    drawLine(1, 1, 800, 600, opaque(bench.backgroundColour), filledBox, solidStyle, bothAbsolute);
    drawPanel();
}

void composeFrame()
{
    copyPage(staticPage, compositionPage);
    setPages(compositionPage, displayPage);
    drawLens(bench.lensX, bench.lensHeight, 2 * bench.focalLength);
    drawVirtualImage();
    drawObject();
    drawImageAndRays();
    drawAnnotations();
    drawKeyboardFocus();
    copyPage(compositionPage, displayPage);
    forgetShownCard();
}

void chooseContrast(bool on) { appearance.contrast = on; }

bool contrastChosen() { return appearance.contrast; }

void chooseMagnifier(bool on)
{
    bench.magnifier = on;
    if (!on) keepObjectOutsideFocus();
}

bool magnifierChosen() { return bench.magnifier; }

std::string magnifierName() { return spokenText(Phrase::nameMagnifier); }

void startProgram()
{
    openSurface(800, 600, 32, 4);
    resetBench();
    resetKeyboardRoute();
    resetBenchDrag();
    resetAccessibleModel();
    resetNotices();
    drawBackground();
    // drawPanel leaves the static page as the work page: the worksheet lands there.
    printWorksheet();
    composeFrame();
}

void runProgram()
{
    startProgram();
    runInteractionLoop();
    endProcess(0);
}
