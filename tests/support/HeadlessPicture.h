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
