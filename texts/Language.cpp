/*
 * Looks up a language's facts by its enum value and turns a code such as a locale name into a
 * language. Also holds the one chosen language, which chooseLanguage sets and currentLanguage
 * reads.
 */
#include "texts/Language.h"

#include <cctype>

// Rows stand in the order of Language's values, since languageFacts indexes by them: Language::tr,
// value 2, finds the third row.
const std::array<LanguageFacts, languageCount> languages{{
    {Language::de, "de", "Deutsch", false, ",", U'0', "mm", ", "},
    {Language::en, "en", "English", false, ".", U'0', "mm", ", "},
    {Language::tr, "tr", "T\u00fcrk\u00e7e", false, ",", U'0', "mm", ", "},
    {Language::uk, "uk", "\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430", false, ",", U'0', "\u043c\u043c", ", "},
    {Language::ru, "ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", false, ",", U'0', "\u043c\u043c", ", "},
    {Language::pl, "pl", "Polski", false, ",", U'0', "mm", ", "},
    {Language::ar, "ar", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", true, "\u066b", U'\u0660', "\u0645\u0645", "\u060c "},
    {Language::fa, "fa", "\u0641\u0627\u0631\u0633\u06cc", true, "\u066b", U'\u06f0', "\u0645\u06cc\u0644\u06cc\u200c\u0645\u062a\u0631", "\u060c "},
}};

namespace {
Language chosen = Language::de;
}

const LanguageFacts& languageFacts(Language language)
{
    return languages[static_cast<std::size_t>(language)];
}

std::optional<Language> languageForCode(std::string_view code)
{
    // The language part ends at the first territory, encoding or modifier mark.
    const std::size_t end = code.find_first_of("_-.@");
    const std::string_view part = code.substr(0, end);
    // Keeps the two reads below in range and stops "eng" from matching en.
    if (part.size() != 2) return std::nullopt;
    for (const LanguageFacts& facts : languages) {
        // Plain char may be signed; the casts keep bytes above 0x7F from reaching tolower as
        // negative values.
        if (std::tolower(static_cast<unsigned char>(part[0])) == facts.code[0] &&
            std::tolower(static_cast<unsigned char>(part[1])) == facts.code[1])
            return facts.language;
    }
    return std::nullopt;
}

Language currentLanguage() { return chosen; }

void chooseLanguage(Language language) { chosen = language; }
