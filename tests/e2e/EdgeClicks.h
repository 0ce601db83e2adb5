// Clicks at the edges of the panel's buttons on a picture scaled between whole multiples, with
// real X input, which puts the pointer on whole pixels: on a pixel's top left corner. A press
// maps through the centre of the output pixel under the pointer (PictureFit.h), so the clicks
// go to the columns where a pixel's corner and its centre lie on different page pixels, one on
// a button and the other off it: there a mapping of the corner does the opposite of what the
// pixel under the pointer shows. Every window platform's suite plays them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/support/SharpRule.h"

struct EdgeButton {
    const char* name;
    int left;
    int width;
};

// The buttons whose action shows in the picture from the start position and for many
// presses after it; each clickable over the columns left + 1 .. left + width - 1.
inline constexpr EdgeButton edgeButtons[] = {
    {"object <-", 174, 20},     {"object ->", 199, 20},    {"smaller", 224, 18},
    {"larger", 247, 18},        {"focal <-", 640, 20},     {"focal ->", 665, 20},
};
inline constexpr int edgePageRow = 330;

inline const EdgeButton* buttonAtColumn(int pageX)
{
    for (const EdgeButton& b : edgeButtons)
        if (b.left < pageX && pageX < b.left + b.width) return &b;
    return nullptr;
}

struct EdgeClick {
    int outX;          // the output column the pointer stands on
    int cornerColumn;  // the page column of the pixel's corner
    int centreColumn;  // and of its centre: the one pressed
};

// The page pixel at a real position along one axis of the fitted picture, or -1 off it.
inline int pageAlong(double position, int start, int length, int pageLength)
{
    double p = (position - start) * pageLength / length;
    return p >= 0 && p < pageLength ? static_cast<int>(p) : -1;
}

// The output columns of the fit where a pixel's corner and its centre press differently.
inline std::vector<EdgeClick> edgeClicks(const PictureFit& fit, int pageW)
{
    std::vector<EdgeClick> clicks;
    for (int x = fit.x; x < fit.x + fit.width; ++x) {
        int corner = pageAlong(x, fit.x, fit.width, pageW);
        int centre = pageAlong(x + 0.5, fit.x, fit.width, pageW);
        if (buttonAtColumn(corner) != buttonAtColumn(centre)) clicks.push_back({x, corner, centre});
    }
    return clicks;
}

// An output row whose pixels' corners and centres all lie on the page row.
inline int edgeRow(const PictureFit& fit, int pageH)
{
    for (int y = fit.y; y < fit.y + fit.height; ++y)
        if (pageAlong(y, fit.y, fit.height, pageH) == edgePageRow && pageAlong(y + 0.5, fit.y, fit.height, pageH) == edgePageRow)
            return y;
    return -1;
}

struct EdgeClickOutcome {
    int tried = 0;
    std::vector<std::string> wrong;  // one line for each click that pressed the wrong way
};

// Plays the edge clicks on the window, filled at width x height, one after another: each click
// and then the key g, whose frame comes whether the click acted or not. After each, the window
// must show (by the sharp scaling rule) what the headless program shows after the same input
// with every click on the page pixel under its pixel's centre; where it shows the picture of a
// click on the corner's page pixel instead, that click is noted as wrong and the next ones
// follow on from what the window shows. Every click is one whose two outcomes differ in the
// picture. Tests fail the outcome's wrong lines.
inline EdgeClickOutcome playEdgeClicks(const XServer& x, XWindowId window, int width, int height,
                                       Millis patience)
{
    constexpr int pageW = 800;
    constexpr int pageH = 600;
    const PictureFit fit = fitPicture(width, height, pageW, pageH);
    const int y = edgeRow(fit, pageH);
    std::vector<Point> pressed;  // where the program's clicks went, in page pixels
    auto pictureAfter = [&](Point last) {
        return headlessPicture([&](HeadlessBackend& b) {
            std::uint64_t at = 0;
            auto step = [&](Point p) {
                clickAt(b, p, at);
                b.typeKey("g", at + 500);
                at += 1000;
            };
            for (Point p : pressed) step(p);
            step(last);
        });
    };
    auto verdict = [&](const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& page) {
        return checkSharpRule(shown, width, height, page, pageW, pageH, fit, 0x000000);
    };
    EdgeClickOutcome outcome;
    for (const EdgeClick& click : edgeClicks(fit, pageW)) {
        const Point right{click.centreColumn, edgePageRow};
        const Point wrong{click.cornerColumn, edgePageRow};
        const auto expected = pictureAfter(right);
        const auto mistaken = pictureAfter(wrong);
        const EdgeButton* acts = buttonAtColumn(click.centreColumn);
        const EdgeButton* would = buttonAtColumn(click.cornerColumn);
        const std::string what = "the click at output column " + std::to_string(click.outX) + " (corner on page column " +
                                 std::to_string(click.cornerColumn) + ", centre on " + std::to_string(click.centreColumn) +
                                 (acts ? std::string(") on ") + acts->name : std::string(") beside ") + would->name);
        ++outcome.tried;
        if (expected == mistaken) {
            outcome.wrong.push_back(what + ": acting or not looks the same; the test cannot tell");
            pressed.push_back(right);
            continue;
        }
        movePointer(x, window, click.outX, y);
        clickButton(x, 1);
        pressKey(x, "g");
        bool asExpected = false;
        bool asMistaken = false;
        waitForPictureWhere(x, window, width, height, [&](const auto& shown) {
            asExpected = verdict(shown, expected) == "sharp";
            asMistaken = !asExpected && verdict(shown, mistaken) == "sharp";
            return asExpected || asMistaken;
        }, patience);
        if (asExpected) {
            pressed.push_back(right);
            continue;
        }
        outcome.wrong.push_back(what + (asMistaken ? (acts ? ": did nothing" : ": acted")
                                                   : ": the window showed neither outcome"));
        if (!asMistaken) break;  // what the program did is unknown: the clicks after it cannot tell
        pressed.push_back(wrong);
    }
    return outcome;
}
