/*
 * Reads the case table, one case a line with three tab-separated fields, skipping empty lines and
 * those starting with #. Escapes in the middle field keep a file's line ends and odd bytes on one
 * table line.
 */
#include "tests/support/LanguageFileCases.h"

#include <fstream>

namespace {

// \n, \r, \t, \\ and \xHH as the table writes them.
std::string unescaped(const std::string& text)
{
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\' || at + 1 == text.size()) {
            bytes += text[at];
            continue;
        }
        const char kind = text[++at];
        if (kind == 'n') bytes += '\n';
        else if (kind == 'r') bytes += '\r';
        else if (kind == 't') bytes += '\t';
        else if (kind == 'x') {
            // Takes two hex digits, so \x41 becomes A; the loop's own step then leaves the second
            // digit.
            bytes += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else bytes += kind;
    }
    return bytes;
}

}  // namespace

std::vector<LanguageFileCase> languageFileCases()
{
    std::ifstream table(OPTIK_SOURCE_DIR "/tests/support/language-file-cases.txt", std::ios::binary);
    std::vector<LanguageFileCase> cases;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        // Only the contents are unescaped; the last field keeps any further tabs.
        cases.push_back({line.substr(0, first), unescaped(line.substr(first + 1, second - first - 1)),
                         line.substr(second + 1)});
    }
    return cases;
}
