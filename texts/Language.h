// The languages the program speaks, and the one chosen for this run. German is the source of
// every text and the language wherever nothing was chosen; its texts are code page 437 bytes.
// The others come from the translators' catalogues (po/), made into tables at build time.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class Language : unsigned char { de, en, tr, uk, ru, pl, ar, fa };
inline constexpr int languageCount = 8;

struct LanguageFacts {
    Language language;
    std::string_view code;      // the two-letter code: "de", "tr"
    std::string_view ownName;   // named in itself, UTF-8: "Deutsch", "Türkçe", "العربية"
    bool rightToLeft;
    std::string_view decimalSign;  // UTF-8: "," or "." or U+066B
    char32_t zeroDigit;            // U'0', or the first of the script's own ten digits
    std::string_view millimetre;   // the unit as spoken, UTF-8: "mm", "мм", "مم"
    std::string_view separator;    // between the items of a spoken list, UTF-8: ", ", "، "
};

// In catalogue order: German first.
extern const std::array<LanguageFacts, languageCount> languages;

const LanguageFacts& languageFacts(Language language);

// The language for a code such as "tr", "TR", "tr_TR", "tr-TR" or "tr_TR.UTF-8"; none for a
// code of no language the program has.
std::optional<Language> languageForCode(std::string_view code);

// The run's language; German until something is chosen. Start-up chooses, before the first
// frame; nothing changes it while the program runs.
Language currentLanguage();
void chooseLanguage(Language language);
