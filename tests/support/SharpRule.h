// The check every scaled picture must pass, whatever drew it: within the fitted rectangle
// each pixel's red, green and blue lie, channel by channel, within the range of the page
// pixels its own area covers, and a pixel whose area lies inside one page pixel is that
// pixel's colour exactly; outside it, the letterbox is the background colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"

// shown: outW x outH pixels as read from the screen (only the low 24 bits count); page: the
// page's pixels. "sharp", or how many pixels break the rule (pure ones and letterbox
// counted apart) and the first of them.
std::string checkSharpRule(const std::vector<std::uint32_t>& shown, int outW, int outH,
                           const std::vector<std::uint32_t>& page, int pageW, int pageH,
                           const PictureFit& fit, std::uint32_t background);
