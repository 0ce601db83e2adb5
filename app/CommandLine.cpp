/*
 * Reads the program's arguments into a CommandLine and builds the texts that answer them: refusal,
 * usage, version and output failure. readCommandLine goes from left to right, lets findOption
 * match each word against the options table, and stops at the first word it cannot accept. With
 * slashOptions set, the slash forms are accepted beside the dash forms, and refusals and usage
 * name the slash forms. languageOfRun then settles the language from the result and a remembered
 * choice.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>

#include "app/QuotedValue.h"

#ifndef OPTIK_VERSION
// Used when the build sets no version; versionText then gives "optikbank 0".
#define OPTIK_VERSION "0"
#endif

namespace {

// An entry with takesLanguage needs a value, any other refuses one. turnsOn names the CommandLine
// flag to set and stays null for entries without one.
struct Option {
    std::string_view dash;
    std::string_view slash;  // empty: no slash form
    CommandAction action;
    bool takesLanguage;
    bool CommandLine::*turnsOn = nullptr;  // a switch for the run
};

constexpr std::array<Option, 6> options{{
    {"--lang", "/lang", CommandAction::run, true},
    {"--help", "/help", CommandAction::help, false},
    {"-h", "/?", CommandAction::help, false},
    {"--version", "/version", CommandAction::version, false},
    {"--contrast", "/contrast", CommandAction::run, false, &CommandLine::contrast},
    {"--magnifier", "/magnifier", CommandAction::run, false, &CommandLine::magnifier},
}};

std::string languageCodes()
{
    std::string codes;
    for (const LanguageFacts& facts : languages) {
        if (!codes.empty()) codes += ' ';
        codes += facts.code;
    }
    return codes;
}

// With dash options an unknown --foo gives: optikbank: unbekannte Option „--foo“ / unknown option
// '--foo'; followed by --lang, the codes, --help and --version. The line has no line feed at its
// end, unlike the usage and version texts.
std::string refusalLine(std::string_view german, std::string_view english, std::string_view word,
                        bool slashOptions)
{
    const std::string quoted = quotedValue(word);
    // Only a view: `quoted` has to live until the line is complete.
    const std::string_view what = quoted;
    // Appended piece by piece: the browser's build carries this code too, and temporaries
    // joined by + cost it several kilobytes.
    std::string line = "optikbank: ";
    for (std::string_view part : {german, std::string_view(" \u201e"), what, std::string_view("\u201c / "), english,
                                  std::string_view(" '"), what, std::string_view("'; "),
                                  std::string_view(slashOptions ? "/lang " : "--lang ")})
        line.append(part);
    line.append(languageCodes());
    line.append(slashOptions ? ", /?, /version" : ", --help, --version");
    return line;
}

// Windows' switches are taken in any case, as its own programs take them (/LANG, /Version);
// the dash forms are exact, as elsewhere.
bool sameSwitch(std::string_view word, std::string_view slash)
{
    // Only the typed word is lowered, so the slash forms in the table must be written in lower
    // case. Both ends are given, so lengths count too: "/LANG" matches "/lang", "/LANGUAGE" does
    // not.
    return std::equal(word.begin(), word.end(), slash.begin(), slash.end(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

const Option* findOption(std::string_view word, bool slashOptions, std::string_view& inlineValue)
{
    inlineValue = {};
    const std::size_t equals = word.find('=');
    // Without '=' the position is npos and substr takes the whole word; "--lang=tr" is split into
    // "--lang" and "tr".
    const std::string_view name = word.substr(0, equals);
    for (const Option& option : options) {
        const bool dashMatch = name == option.dash;
        const bool slashMatch = slashOptions && !option.slash.empty() && sameSwitch(name, option.slash);
        if (!dashMatch && !slashMatch) continue;
        if (equals != std::string_view::npos) {
            // A value on an option that takes none, as in "--help=x", makes the whole word an
            // unknown option.
            if (!option.takesLanguage) return nullptr;
            inlineValue = word.substr(equals + 1);
        }
        return &option;
    }
    return nullptr;
}

}  // namespace

// A refusal returns at once and overrides a help or version request read earlier: "--help --foo"
// is refused. If --lang is given twice, the later one counts.
CommandLine readCommandLine(std::span<const std::string_view> arguments, bool slashOptions)
{
    CommandLine line;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view word = arguments[at];
        std::string_view value;
        const Option* option = findOption(word, slashOptions, value);
        if (!option) {
            line.action = CommandAction::refuse;
            line.refusal = refusalLine("unbekannte Option", "unknown option", word, slashOptions);
            return line;
        }
        if (option->takesLanguage) {
            // An empty value alone does not show that none was given: "--lang=" has its '=' and
            // must not take the next argument. It goes on with the empty value, which the length
            // check below refuses.
            if (value.empty() && word.find('=') == std::string_view::npos) {
                if (at + 1 == arguments.size()) {
                    line.action = CommandAction::refuse;
                    line.refusal = refusalLine("Sprache fehlt nach", "language missing after", word, slashOptions);
                    return line;
                }
                // The next word is taken whatever it looks like, so "--lang --help" is refused for
                // the language "--help". Advancing `at` keeps the word from being read again as an
                // option.
                value = arguments[++at];
            }
            line.language = languageForCode(value);
            // Only the plain code counts here: "tr_TR" is a locale, not an answer to --lang.
            if (!line.language || value.size() != 2) {
                line.action = CommandAction::refuse;
                line.refusal = refusalLine("unbekannte Sprache", "unknown language", value, slashOptions);
                // languageForCode may have found a language for a longer code; it is cleared so
                // that a refused value cannot set the language of the run.
                line.language.reset();
                return line;
            }
            continue;
        }
        if (option->turnsOn) line.*(option->turnsOn) = true;
        // Help and version win over running, whatever follows them.
        if (line.action == CommandAction::run) line.action = option->action;
    }
    return line;
}

// $L, $H, $V, $K, $M: the platform's forms of --lang, --help, --version, --contrast and
// --magnifier; $C: the language codes.
constexpr std::string_view usage =
    "Aufruf / Usage: optikbank [$L xx] [$K] [$M] [$H] [$V]\n"
    "\n"
    "Abbildung mit Linsen: eine Simulation f\u00fcr den Physikunterricht.\n"
    "Image formation by a converging lens: a simulation for physics lessons.\n"
    "\n"
    "  $L xx|Sprache / language: $C\n"
    "  |(nur f\u00fcr diesen Start / for this run only)\n"
    "  $K|Kontrastmodus: dicke, dunkle Strahlen und Beschriftungen\n"
    "  |contrast mode: thick, dark rays and labels\n"
    "  |(Taste c: an und aus / key c: on and off)\n"
    "  $M|Lupe: der Gegenstand auch innerhalb der Brennweite\n"
    "  |magnifying glass: the object also inside the focal length\n"
    "  |(Taste m: an und aus / key m: on and off)\n"
    "  $H|diese Hilfe / this help\n"
    "  $V|Version / version\n";

// Copies the template, replacing each '$' and its letter by the option's form and each '|' by
// blanks. The forms differ in length, so the padding has to be worked out from the finished text.
std::string usageText(bool slashOptions)
{
    constexpr std::size_t column = 15;  // where the explanations start; '|' pads up to it
    std::string text;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < usage.size(); ++at) {
        const char c = usage[at];
        if (c == '$' && at + 1 < usage.size()) {
            switch (usage[++at]) {
            case 'L': text += slashOptions ? "/lang" : "--lang"; break;
            case 'H': text += slashOptions ? "/?" : "--help"; break;
            case 'V': text += slashOptions ? "/version" : "--version"; break;
            case 'K': text += slashOptions ? "/contrast" : "--contrast"; break;
            case 'M': text += slashOptions ? "/magnifier" : "--magnifier"; break;
            case 'C': text += languageCodes(); break;
            }
        } else if (c == '|') {
            // "  --contrast" is 12 long and gets 3 blanks, "  /?" is 4 long and gets 11; a line
            // already at the column gets one. The comparison comes before the subtraction because
            // these sizes are unsigned and would wrap around. Lengths are bytes, so the text
            // before a '|' must stay ASCII.
            text.append(column > text.size() - lineStart ? column - (text.size() - lineStart) : 1, ' ');
        } else {
            text += c;
            // A position in the output, not in the template, since the replacements shift the two
            // apart.
            if (c == '\n') lineStart = text.size();
        }
    }
    return text;
}

std::string versionText() { return std::string("optikbank ") + OPTIK_VERSION + "\n"; }

// One line without a line feed at its end, like a refusal; the reason is put in as given.
std::string unwritableOutputLine(std::string_view reason)
{
    std::string line = "optikbank: the output cannot be written (";
    line.append(reason);
    line.append(")");
    return line;
}

Language languageOfRun(const CommandLine& line, std::optional<Language> remembered)
{
    // --lang wins over the remembered language, and German stands in when there is neither.
    return line.language.value_or(remembered.value_or(Language::de));
}
