// What the program shows on the headless backend after scripted input: the picture that
// the real window must show after the same input, and a short account of where two pictures
// differ.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"

using Script = std::function<void(HeadlessBackend&)>;

// A point of the page, in page pixels.
struct Point {
    int x;
    int y;
};

// Scripts a short left click at `at`: pressed at ms, released a millisecond later.
void clickAt(HeadlessBackend& backend, Point at, std::uint64_t ms);
// Scripts the left button held on `at` from ms for `passes` click passes: a press at the pace of
// the loop's pause after each (which a held button repeats at), never released.
void holdAt(HeadlessBackend& backend, Point at, std::uint64_t ms, int passes);

// Where the object's "->" is pressed (panel y 321..339, x 200..218).
inline constexpr Point objectRightPoint{209, 330};
// The picture once the object's "->" has been held until it stops: 4 px outside F, or in the
// magnifier mode (chosen by its key first) 4 px from the lens.
std::vector<std::uint32_t> objectRightHeldPicture(bool magnifier);

// The picture (0x00RRGGBB, 800 x 600) once the script has played out and the program only
// polls, or has ended.
std::vector<std::uint32_t> headlessPicture(const Script& script);

// A page picture scaled by a whole factor, placed with its top left at (left, top) on a black
// field of fieldW x fieldH: what a letterboxed window shows.
std::vector<std::uint32_t> letterboxed(const std::vector<std::uint32_t>& page, int factor,
                                       int fieldW, int fieldH, int left, int top);

// "equal", or how many pixels differ, the box that holds them all, and the first of them.
std::string describeDifference(const std::vector<std::uint32_t>& shown,
                               const std::vector<std::uint32_t>& expected, int width);
