// Drags of the bench's figures from the start position, each with the input that gives the
// same end by the panel's buttons and keys: what every platform's drag must end on, pixel for
// pixel. A way within the click slop is a click and is followed by a key, whose picture alone
// it must show.
#pragma once

#include <ostream>
#include <string>

#include "platform/headless/HeadlessBackend.h"
#include "tests/support/HeadlessPicture.h"

struct BenchDragWay {
    const char* name;
    Point press;
    Point to;
    const char* keyAfter;           // typed once the button is up; nullptr for none
    void (*buttons)(HeadlessBackend&);  // the same end by the panel's buttons and keys
};

inline void PrintTo(const BenchDragWay& way, std::ostream* os) { *os << way.name; }

inline void clicksAt(HeadlessBackend& b, Point at, int count)
{
    for (int i = 0; i < count; ++i) clickAt(b, at, 1000u * static_cast<unsigned>(i + 1));
}

inline constexpr Point objectRightAt{209, 330};
inline constexpr Point largerAt{256, 330};
inline constexpr Point focalRightAt{675, 330};

// From the start position: the object at 100 (trunk at 100, 120), its tip at (100, 40), F at
// (280, 140), f = 120.
inline const BenchDragWay benchDragWays[] = {
    // 40 to the right: ten steps of "->".
    {"object", {100, 120}, {141, 123}, nullptr, [](HeadlessBackend& b) { clicksAt(b, objectRightAt, 10); }},
    // 16 up: four steps of "larger".
    {"tip", {100, 40}, {102, 24}, nullptr, [](HeadlessBackend& b) { clicksAt(b, largerAt, 4); }},
    // F 20 away from the lens: ten steps of the focal "->".
    {"frontFocus", {280, 140}, {260, 141}, nullptr, [](HeadlessBackend& b) { clicksAt(b, focalRightAt, 10); }},
    // Pulled past the focus, it holds 2 beyond it, at 278: "l" once, then "->" to its limit.
    {"objectPastItsLimit", {100, 120}, {395, 120}, nullptr, [](HeadlessBackend& b) {
         b.typeKey("l", 500);
         clicksAt(b, objectRightAt, 46);
     }},
    // Two across and three down is within the slop: a click, which changes nothing.
    {"withinTheSlopIsAClick", {100, 120}, {102, 123}, "g", [](HeadlessBackend& b) { b.typeKey("g", 500); }},
};
