// The translations, made at build time from the catalogues in po/ (every language but German,
// in Language order). Texts stand in the Phrase order; an untranslated entry is empty.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "texts/Language.h"
#include "texts/Phrases.h"

// Where a translation stands in the two text arrays: its spoken form (UTF-8, reading order,
// lines parted by '\n') and, for the picture, its shown form (code points as they stand on
// screen, lines parted by u'\n'). An untranslated entry has no spoken form. A picture text
// without a shown form stands on screen as it is spoken: its code points are the spoken form's.
struct CatalogueEntry {
    std::uint32_t spokenAt = 0;
    std::uint32_t shownAt = 0;
    std::uint16_t spokenLength = 0;
    std::uint16_t shownLength = 0;
};

using LanguageCatalogue = std::array<CatalogueEntry, phraseCount>;

extern const char catalogueSpoken[];
extern const char16_t catalogueShown[];
extern const std::array<LanguageCatalogue, languageCount - 1> catalogues;

struct Translation {
    std::string_view spoken;
    std::u16string_view shown;
};

inline Translation translationOf(const CatalogueEntry& entry)
{
    return {{catalogueSpoken + entry.spokenAt, entry.spokenLength},
            {catalogueShown + entry.shownAt, entry.shownLength}};
}
