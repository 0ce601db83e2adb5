/*
 * Reads and writes the remembered language as one short word in a file; a failed read, oversized
 * contents or more than one word all end as no language.
 */
#include "platform/common/LanguageMemory.h"

#include "platform/common/SettingsFile.h"

std::optional<Language> languageInFile(std::string_view contents)
{
    if (contents.size() > languageFileLimit) return std::nullopt;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (contents.starts_with(byteOrderMark)) contents.remove_prefix(byteOrderMark.size());
    constexpr std::string_view space = " \t\r\n\v\f";
    const std::size_t first = contents.find_first_not_of(space);
    if (first == std::string_view::npos) return std::nullopt;
    // The last position is inclusive, hence the + 1: in " tr\n" the word runs from 1 to 2, length
    // 2.
    const std::string_view word = contents.substr(first, contents.find_last_not_of(space) + 1 - first);
    // White space left inside means several words, such as "tr de".
    if (word.find_first_of(space) != std::string_view::npos) return std::nullopt;
    return languageForCode(word);
}

std::optional<Language> rememberedLanguageAt(const std::string& path)
{
    const std::optional<std::string> contents = readSmallFile(path, languageFileLimit);
    return contents ? languageInFile(*contents) : std::nullopt;
}

bool rememberLanguageAt(const std::string& path, Language language)
{
    std::string contents(languageFacts(language).code);
    contents += '\n';
    return replaceFile(path, contents);
}
