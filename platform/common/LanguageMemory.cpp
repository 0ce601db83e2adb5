/*
 * Reads and writes the language code on a file the caller has opened, and leaves closing it to the
 * caller.
 */
#include "platform/common/LanguageMemory.h"

#include <cctype>

std::string readLanguageCode(std::FILE* file)
{
    if (!file) return {};
    char bytes[8] = {};
    const std::size_t read = std::fread(bytes, 1, sizeof bytes, file);
    std::string code;
    for (std::size_t i = 0; i < read && !std::isspace(static_cast<unsigned char>(bytes[i])); ++i)
        code += bytes[i];
    // Eight bytes without whitespace may be a cut-off longer word, so seven is the longest code
    // accepted.
    return code.size() < sizeof bytes ? code : std::string{};
}

bool writeLanguageCode(std::FILE* file, std::string_view code)
{
    if (!file) return false;
    const bool written = std::fwrite(code.data(), 1, code.size(), file) == code.size() &&
                         std::fputc('\n', file) != EOF;
    return std::fflush(file) == 0 && written;
}
