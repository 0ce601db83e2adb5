// Writes the translators' template, po/optikbank.pot, from the program's own phrase table:
// each phrase's key as the context, its German source as the message, its note and the room a
// translation has as comments. (xgettext cannot read the code page 437 sources.)
//   optik_catalogue_template > po/optikbank.pot
#include <iostream>
#include <string>
#include <string_view>

#include "surface/CodePage437.h"
#include "texts/Phrases.h"

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

// A message of several lines is written one line of the source per line of the file.
void writeMessage(std::string_view keyword, const std::string& text)
{
    if (text.find('\n') == std::string::npos) {
        std::cout << keyword << ' ' << quoted(text) << '\n';
        return;
    }
    std::cout << keyword << " \"\"\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::cout << quoted(std::string_view(text).substr(start, end - start)) << '\n';
        start = end;
    }
}

}  // namespace

int main()
{
    std::cout << "# The texts of optikbank, for translators. German is the source.\n"
                 "# Made from the program's phrase table: do not edit; see the README.\n"
                 "#\n"
                 "# A text for the picture is drawn in a fixed 8 x 16 pixel font that cannot shrink:\n"
                 "# \"room\" says how many lines of how many characters its translation may have.\n"
                 "msgid \"\"\n"
                 "msgstr \"\"\n"
                 "\"Project-Id-Version: optikbank\\n\"\n"
                 "\"Language: \\n\"\n"
                 "\"MIME-Version: 1.0\\n\"\n"
                 "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const PhraseSource& phrase : phraseSources) {
        std::cout << '\n';
        if (!phrase.note.empty()) std::cout << "#. " << phrase.note << '\n';
        if (phrase.cells > 0)
            std::cout << "#. room: " << phrase.lines << (phrase.lines == 1 ? " line" : " lines")
                      << " of at most " << phrase.cells << " characters\n";
        if (!phrase.caption.empty())
            std::cout << "#. label: must contain the button's caption " << phrase.caption
                      << " as it stands there\n";
        std::cout << "msgctxt " << quoted(phrase.key) << '\n';
        writeMessage("msgid", utf8FromCp437(phrase.german));
        std::cout << "msgstr \"\"\n";
    }
}
