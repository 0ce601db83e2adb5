// Text at any pixel position: printed on the scratch page, grabbed, put on the target.
#pragma once

#include <cstdint>
#include <string_view>

#include "texts/Phrases.h"

// Grey glyphs onto the composition page, transparently; leaves the composition page as
// the work page.
void stampGreyText(int x, int y, std::string_view text);
void stampGreyText(int x, int y, ShownText text);
// Near-black glyphs onto the static page, transparently; leaves the static page as the
// work page.
void stampDarkText(int x, int y, std::string_view text);
void stampDarkText(int x, int y, ShownText text);
// The shared technique. transparent: only the glyph pixels reach the target page.
void stampText(std::string_view text, std::uint32_t foreground, std::uint32_t background,
               int targetPage, int x, int y, bool transparent);
// One line of a text in the run's language.
void stampText(ShownText text, std::uint32_t foreground, std::uint32_t background,
               int targetPage, int x, int y, bool transparent);
