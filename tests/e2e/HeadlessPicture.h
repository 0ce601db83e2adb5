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

// The picture (0x00RRGGBB, 800 x 600) once the script has played out and the program only
// polls, or has ended.
std::vector<std::uint32_t> headlessPicture(const Script& script);

// "equal", or how many pixels differ and the first of them.
std::string describeDifference(const std::vector<std::uint32_t>& shown,
                               const std::vector<std::uint32_t>& expected, int width);
