// The translations, made at build time from the catalogues in po/ (every language but German,
// in Language order). Texts stand in the Phrase order; an untranslated entry is empty.
#pragma once

#include <array>
#include <string_view>

#include "texts/Language.h"
#include "texts/Phrases.h"

struct Translation {
    std::string_view spoken;      // UTF-8, reading order, lines parted by '\n'
    std::u16string_view shown;    // code points as they stand on screen, lines parted by u'\n'
};

using LanguageCatalogue = std::array<Translation, phraseCount>;

extern const std::array<LanguageCatalogue, languageCount - 1> catalogues;
