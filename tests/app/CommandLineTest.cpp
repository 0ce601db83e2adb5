/*
 * Checks how the words after the program's name become an action, an optional language and the
 * mode switches, and what text the user gets in return. Most tests are tables: each row is read
 * through one helper and its result compared field by field, with the row's words joined as the
 * failure message. A flag tells the reader whether the slash forms count in addition to the dash
 * forms, so both conventions are tested on any platform. The remaining tests cover the refusal
 * line, the usage and version texts, the line for unwritable output and the order in which the
 * run's language is chosen.
 */
#include "app/CommandLine.h"

#include "app/QuotedValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets a test write its words as a braced list and leave out the flag for the dash forms. The
// words are views, so the text behind them must outlive the call; literals do.
CommandLine read(std::vector<std::string_view> words, bool slash = false)
{
    return readCommandLine(words, slash);
}

struct Case {
    std::vector<std::string_view> words;
    // True where slash forms are accepted as well. The dash forms stay valid then, as the row with
    // --lang ru shows.
    bool slash;
    CommandAction action;
    // Empty means that the words named no language, which leaves the choice to languageOfRun; it
    // does not mean German.
    std::optional<Language> language;
};

TEST(CommandLine, ReadsEachPlatformsForms)
{
    // The rows also fix what happens with several options. Of --version and --help the first one
    // decides, and a language given before --version is still reported. Language codes are read in
    // any case, so UK gives uk, although the dash options themselves must match exactly.
    const Case cases[] = {
        {{}, false, CommandAction::run, std::nullopt},
        {{"--lang", "tr"}, false, CommandAction::run, Language::tr},
        {{"--lang=fa"}, false, CommandAction::run, Language::fa},
        {{"--lang", "UK"}, false, CommandAction::run, Language::uk},
        {{"--help"}, false, CommandAction::help, std::nullopt},
        {{"-h"}, false, CommandAction::help, std::nullopt},
        {{"--version"}, false, CommandAction::version, std::nullopt},
        {{"--lang", "ar", "--version"}, false, CommandAction::version, Language::ar},
        {{"--version", "--help"}, false, CommandAction::version, std::nullopt},
        {{"/lang", "pl"}, true, CommandAction::run, Language::pl},
        {{"--lang", "ru"}, true, CommandAction::run, Language::ru},
        {{"/?"}, true, CommandAction::help, std::nullopt},
        {{"/version"}, true, CommandAction::version, std::nullopt},
        // Windows' switches in any case.
        {{"/LANG", "tr"}, true, CommandAction::run, Language::tr},
        {{"/Lang=fa"}, true, CommandAction::run, Language::fa},
        {{"/VERSION"}, true, CommandAction::version, std::nullopt},
        {{"/Help"}, true, CommandAction::help, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.words, c.slash);
        std::string said;
        // The joined words are streamed into each check, since a failure inside the loop would not
        // otherwise tell which row it came from.
        for (std::string_view w : c.words) said += std::string(w) + ' ';
        EXPECT_EQ(line.action, c.action) << said;
        EXPECT_EQ(line.language, c.language) << said;
        EXPECT_TRUE(line.refusal.empty()) << said;
    }
}

// Refused: one line that names the fault and every language, and no language chosen.
TEST(CommandLine, RefusesWhatItDoesNotKnowWithOneLineNamingWhatExists)
{
    // Options must match as whole words: --language and /versions are refused although they begin
    // like known ones. An option that needs a value is refused when the value is missing or empty,
    // and --help is refused when it has one. An unknown word refuses the line even after a valid
    // --help, so reading does not stop at the first action.
    const Case cases[] = {
        {{"--lang", "xx"}, false, CommandAction::refuse, std::nullopt},
        {{"--lang", "tr_TR"}, false, CommandAction::refuse, std::nullopt},
        {{"--lang"}, false, CommandAction::refuse, std::nullopt},
        {{"--lang="}, false, CommandAction::refuse, std::nullopt},
        {{"--language", "de"}, false, CommandAction::refuse, std::nullopt},
        {{"--help=yes"}, false, CommandAction::refuse, std::nullopt},
        {{"/lang", "tr"}, false, CommandAction::refuse, std::nullopt},  // no slash forms here
        {{"/?"}, false, CommandAction::refuse, std::nullopt},
        {{"--help", "--bogus"}, false, CommandAction::refuse, std::nullopt},
        {{"-psn_0_12345"}, false, CommandAction::refuse, std::nullopt},
        {{"--VERSION"}, false, CommandAction::refuse, std::nullopt},  // the dash forms are exact
        {{"--Lang", "tr"}, true, CommandAction::refuse, std::nullopt},
        {{"/LANG", "tr"}, false, CommandAction::refuse, std::nullopt},
        {{"/versions"}, true, CommandAction::refuse, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.words, c.slash);
        std::string said;
        for (std::string_view w : c.words) said += std::string(w) + ' ';
        EXPECT_EQ(line.action, CommandAction::refuse) << said;
        EXPECT_FALSE(line.language) << said;
        // The refusal comes without a line end of its own, so whoever prints it has to add one.
        EXPECT_EQ(line.refusal.find('\n'), std::string::npos) << said;
        // The codes are compared as one string, so their order and the single blanks between them
        // count too. A new language has to be added here.
        EXPECT_NE(line.refusal.find("de en tr uk ru pl ar fa"), std::string::npos) << line.refusal;
    }
    // The faulty word itself is quoted, not just the option before it.
    EXPECT_NE(read({"--lang", "xx"}).refusal.find("'xx'"), std::string::npos);
}

// A long word is repeated as its first characters and an ellipsis, in both languages.
TEST(CommandLine, RefusalCutsALongWord)
{
    // Far longer than the quoting limit, so a refusal that repeated it whole could not pass the
    // size check below.
    const std::string word(65536, 'x');
    const std::string refusal = read({"--lang", word}).refusal;
    // The ellipsis comes on top of quotedCharacters and takes three bytes in UTF-8, which is why
    // the size check uses cut.size().
    const std::string cut = std::string(quotedCharacters, 'x') + "\u2026";
    EXPECT_NE(refusal.find("\u201e" + cut + "\u201c"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("'" + cut + "'"), std::string::npos) << refusal;
    // The cut word appears twice, once in German and once in English quotation marks. That leaves
    // under 150 bytes for all the wording around it.
    EXPECT_LT(refusal.size(), 2 * cut.size() + 150) << refusal;
}

TEST(CommandLine, UnwritableOutputIsOneLineWithTheSystemsReason)
{
    EXPECT_EQ(unwritableOutputLine("No space left on device"),
              "optikbank: the output cannot be written (No space left on device)");
    // Zero would report success to a calling script, and a status equal to the refusal's would
    // hide which of the two happened.
    EXPECT_NE(unwritableOutputStatus, 0);
    EXPECT_NE(unwritableOutputStatus, refusalStatus);
}

TEST(CommandLine, UsageIsInGermanAndEnglishAndNamesEveryOption)
{
    for (bool slash : {false, true}) {
        const std::string usage = usageText(slash);
        EXPECT_NE(usage.find("Aufruf"), std::string::npos);
        EXPECT_NE(usage.find("Usage"), std::string::npos);
        // Both branches spell out the vector type because a conditional expression cannot choose
        // between two bare braced lists. The range-based for keeps the chosen vector alive until
        // the loop ends.
        for (std::string_view option : slash ? std::vector<std::string_view>{"/lang", "/?", "/version"}
                                             : std::vector<std::string_view>{"--lang", "--help", "--version"})
            EXPECT_NE(usage.find(option), std::string::npos) << option;
        EXPECT_EQ(usage.back(), '\n');
    }
    // Searching backwards from position 0 can match just at the start, so this tests the prefix
    // and leaves the last part of the version free.
    EXPECT_EQ(versionText().rfind("optikbank 1.0.", 0), 0u) << versionText();
}

TEST(CommandLine, TheRunsLanguageIsTheCommandLinesThenTheRememberedThenGerman)
{
    // Three steps, one per line: the command line wins over a remembered language, the remembered
    // one is used when no option names any, and German is left when there is neither.
    EXPECT_EQ(languageOfRun(read({"--lang", "en"}), Language::tr), Language::en);
    EXPECT_EQ(languageOfRun(read({}), Language::tr), Language::tr);
    EXPECT_EQ(languageOfRun(read({}), std::nullopt), Language::de);
}

// --contrast turns the contrast mode on for the run, beside any other option; it takes no value.
TEST(CommandLine, ContrastIsASwitchForTheRun)
{
    struct ContrastCase {
        std::vector<std::string_view> words;
        bool slash;
        CommandAction action;
        // Expected state of the switch; not compared in rows that are refused.
        bool contrast;
    };
    // The switch may stand before or after --lang and is kept when the action is help. A value
    // makes it a refusal, as --contrast=1 shows.
    const ContrastCase cases[] = {
        {{}, false, CommandAction::run, false},
        {{"--contrast"}, false, CommandAction::run, true},
        {{"--lang", "ar", "--contrast"}, false, CommandAction::run, true},
        {{"--contrast", "--lang", "tr"}, false, CommandAction::run, true},
        {{"/contrast"}, true, CommandAction::run, true},
        {{"--contrast"}, true, CommandAction::run, true},
        {{"/contrast"}, false, CommandAction::refuse, false},
        {{"--contrast=1"}, false, CommandAction::refuse, false},
        {{"--contrast", "--help"}, false, CommandAction::help, true},
    };
    for (const ContrastCase& c : cases) {
        const CommandLine line = read(c.words, c.slash);
        std::string said;
        for (std::string_view w : c.words) said += std::string(w) + ' ';
        EXPECT_EQ(line.action, c.action) << said;
        if (c.action != CommandAction::refuse) EXPECT_EQ(line.contrast, c.contrast) << said;
    }
    // As the switch takes no value, it must not swallow the word after it: --lang still has to be
    // read as an option of its own.
    EXPECT_EQ(read({"--contrast", "--lang", "tr"}).language, Language::tr);
    EXPECT_NE(usageText(false).find("--contrast"), std::string::npos);
    EXPECT_NE(usageText(true).find("/contrast"), std::string::npos);
}

// --magnifier turns the magnifier mode on for the run, independently of --contrast; it takes no
// value, and Windows takes its slash form in any case.
TEST(CommandLine, MagnifierIsASwitchForTheRun)
{
    struct MagnifierCase {
        std::vector<std::string_view> words;
        bool slash;
        CommandAction action;
        bool magnifier;
        // Compared along with the magnifier, so that a row fails if one switch sets or clears the
        // other.
        bool contrast;
    };
    // Abbreviations are not completed: --magnifie is refused. As with the other options, case is
    // free for the slash form alone, so /Magnifier is read where slash forms count and --Magnifier
    // is not.
    const MagnifierCase cases[] = {
        {{}, false, CommandAction::run, false, false},
        {{"--magnifier"}, false, CommandAction::run, true, false},
        {{"--contrast"}, false, CommandAction::run, false, true},
        {{"--magnifier", "--contrast"}, false, CommandAction::run, true, true},
        {{"--lang", "uk", "--magnifier"}, false, CommandAction::run, true, false},
        {{"/Magnifier"}, true, CommandAction::run, true, false},
        {{"--magnifier"}, true, CommandAction::run, true, false},
        {{"/magnifier"}, false, CommandAction::refuse, false, false},
        {{"--Magnifier"}, false, CommandAction::refuse, false, false},
        {{"--magnifier=1"}, false, CommandAction::refuse, false, false},
        {{"--magnifie"}, false, CommandAction::refuse, false, false},
        {{"--magnifier", "--version"}, false, CommandAction::version, true, false},
    };
    for (const MagnifierCase& c : cases) {
        const CommandLine line = read(c.words, c.slash);
        std::string said;
        for (std::string_view w : c.words) said += std::string(w) + ' ';
        EXPECT_EQ(line.action, c.action) << said;
        // For a refused line the action alone is checked, and the switches are left open.
        if (c.action != CommandAction::refuse) {
            EXPECT_EQ(line.magnifier, c.magnifier) << said;
            EXPECT_EQ(line.contrast, c.contrast) << said;
        }
    }
    // The blanks are part of the check, because they keep the descriptions in one column: 11
    // characters and 2 blanks here, 10 characters and 3 blanks for the slash form below.
    EXPECT_NE(usageText(false).find("  --magnifier  Lupe"), std::string::npos) << usageText(false);
    EXPECT_NE(usageText(true).find("  /magnifier   Lupe"), std::string::npos) << usageText(true);
    EXPECT_NE(usageText(false).find("[--magnifier]"), std::string::npos);
}

}  // namespace
