// The control panel under the bench, painted once onto the static page: the white lower
// area with its blue separator, the heading and group captions, the bevelled buttons with
// the size icons, the circular info button. It also fills the panel layout table in
// `bench`, from which the interaction loop takes its hit tests.
#include "furniture/Panel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "furniture/Button.h"
#include "furniture/ShownLines.h"
#include "furniture/Stamps.h"
#include "records/BenchState.h"
#include "surface/Surface.h"

namespace {

constexpr std::int32_t panelTop = 320;

// A filled box with both corners absolute; the window clips x 800 and y 600.
struct Area {
    int x1;
    int y1;
    int x2;
    int y2;
    std::uint32_t colour;
};

// White from row 350 down, then the separator over its first four rows: blue rows 350 and
// 353 around light blue rows 351 and 352. Column 0 keeps the background's black edge.
constexpr std::array<Area, 3> areas{{
    {1, panelTop + 30, 800, 600, 0xFFFFFFFF},
    {1, panelTop + 30, 800, panelTop + 33, 0xFF0000F4},
    {1, panelTop + 31, 800, panelTop + 32, 0xFF8080F4},
}};

struct Caption {
    int x;  // of the German caption; a translation is centred where the German one is
    int y;
    Phrase phrase;
};

// The group captions stand 20 rows above the buttons; the heading is fixed at the top.
constexpr std::array<Caption, 3> captions{{
    {178, panelTop - 20, Phrase::objectCaption},
    {619, panelTop - 20, Phrase::focalCaption},
    {320, 10, Phrase::heading},
}};

constexpr int cellWidth = 8;

constexpr int cellHeight = 16;

// A translation's left edge, centred where the German caption is.
int captionLeft(const Caption& caption, const ShownText& text)
{
    const int germanCells = static_cast<int>(phraseSource(caption.phrase).german.size());
    return caption.x + cellWidth * (germanCells - static_cast<int>(cellCount(text))) / 2;
}

void drawCaption(const Caption& caption)
{
    const ShownText text = shownText(caption.phrase);
    stampDarkText(captionLeft(caption, text), caption.y, text);
}

struct Control;
using DrawControl = void (*)(const Control&);

struct Control {
    PanelControl entry;
    std::int32_t left;
    std::int32_t width;
    std::string_view caption;      // the same in every language
    std::optional<Phrase> phrase;  // or a caption in the run's language
    std::uint32_t colour;  // 0xAARRGGBB; the bevelled buttons use its red, green and blue
    DrawControl draw;      // how the control is drawn
};

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t ringBlack = 0x00000000;  // zero alpha: also the fill's border colour
constexpr int sizeBarCount = 7;

void paintArea(const Area& area)
{
    drawLine(static_cast<float>(area.x1), static_cast<float>(area.y1), static_cast<float>(area.x2),
             static_cast<float>(area.y2), area.colour, filledBox, solidStyle, bothAbsolute);
}

void drawBevelled(const Control& control)
{
    const ShownText caption = control.phrase ? shownText(*control.phrase) : ShownText{control.caption, {}};
    drawButton(control.left, bench.panelY, control.width, (control.colour >> 16) & 0xFF,
               (control.colour >> 8) & 0xFF, control.colour & 0xFF, caption);
}

// A staircase of seven bars rising to the right across both size buttons, centred on rows
// 329 and 330; bar k is 2 wide and 2k + 2 high. Bar 3 paints over the outer right bevel
// rings of the smaller-size button.
void drawSizeIcons()
{
    const int firstLeft = bench.panel[sizeDownButton].left + 4;
    for (int k = 0; k < sizeBarCount; ++k) {
        drawLine(static_cast<float>(firstLeft + 5 * k), static_cast<float>(bench.panelY + 9 - k),
                 1.0f, static_cast<float>(2 * k + 1), black, filledBox, solidStyle, secondRelative);
    }
}

// A ring of radius 8 filled from its centre; the fill compares whole 32-bit values, so the
// zero-alpha ring bounds it exactly.
constexpr int circleRadius = 8;
constexpr int circleCentreDx = 6;
constexpr int circleCentreDy = 9;

void drawCircular(const Control& control)
{
    const float centreX = static_cast<float>(control.left + circleCentreDx);
    const float centreY = static_cast<float>(bench.panelY + circleCentreDy);
    drawCircle(centreX, centreY, static_cast<float>(circleRadius), ringBlack, 0.0f, 0.0f, wholeEllipseEnd, false, pointAbsolute);
    floodFill(centreX, centreY, control.colour, ringBlack, pointAbsolute);
    stampDarkText(control.left + 2, bench.panelY + 3, control.caption);
}

void drawBevelledWithSizeIcons(const Control& control)
{
    drawBevelled(control);
    drawSizeIcons();
}

// The panel layout: rows in painting order (the object and size buttons, the size icons,
// the focal, end and start buttons, the info button last); `entry` says where each lands
// in `bench.panel`.
constexpr std::array<Control, panelControlCount> controls{{
    {objectLeftButton, 174, 20, "<-", {}, 0xFFDCDCDC, drawBevelled},
    {objectRightButton, 199, 20, "->", {}, 0xFFDCDCDC, drawBevelled},
    {sizeDownButton, 224, 18, "", {}, 0xFFDCDCDC, drawBevelled},
    {sizeUpButton, 247, 18, "", {}, 0xFFDCDCDC, drawBevelledWithSizeIcons},
    {focalLeftButton, 640, 20, "<-", {}, 0xFFDCDCDC, drawBevelled},
    {focalRightButton, 665, 20, "->", {}, 0xFFDCDCDC, drawBevelled},
    {endButton, 740, 50, "", Phrase::endButton, 0xFFFF0000, drawBevelled},
    {startPositionButton, 400, 115, "", Phrase::startButton, 0xFFDCDCDC, drawBevelled},
    {infoButton, 150, 16, "i", {}, 0x00FFFFAA, drawCircular},
}};

// A bevelled button's rings reach two pixels out from its box (rows panelY - 2 .. panelY + 20);
// the circle's ring gets the same rows and lies two pixels out from the circle.
constexpr int bevelReach = 2;
constexpr int boxHeight = 18;

RingBox bevelledRing(const PanelButton& button)
{
    return {button.left - bevelReach, bench.panelY - bevelReach,
            button.left + button.width + bevelReach, bench.panelY + boxHeight + bevelReach};
}

RingBox circularRing(const PanelButton& button)
{
    const int centreX = button.left + circleCentreDx;
    const int reach = circleRadius + bevelReach;
    return {centreX - reach, bench.panelY - bevelReach, centreX + reach,
            bench.panelY + boxHeight + bevelReach};
}

}  // namespace

RingBox focusRingBox(int control)
{
    for (const Control& row : controls) {
        if (row.entry != control) continue;
        const PanelButton& button = bench.panel[row.entry];
        return row.draw == drawCircular ? circularRing(button) : bevelledRing(button);
    }
    return {0, 0, -1, -1};
}

// Expects the static page as work page and selects none before its first drawing; every
// later drawing goes through drawButton or stampDarkText, which both leave the static page
// as work page, as printWorksheet needs.
void drawPanel()
{
    bench.panelY = panelTop;
    for (const Area& area : areas) paintArea(area);
    for (const Caption& caption : captions) drawCaption(caption);
    for (const Control& control : controls) {
        bench.panel[control.entry] = PanelButton{control.left, control.width};
    }
    for (const Control& control : controls) control.draw(control);
}

RingBox headingBox()
{
    const Caption& heading = captions.back();
    const ShownText text = shownText(heading.phrase);
    const int left = captionLeft(heading, text);
    return {left, heading.y, left + cellWidth * static_cast<int>(cellCount(text)) - 1, heading.y + cellHeight - 1};
}
