// The remembered language file on every platform (also built for Windows and run under Wine):
// the one rule that reads it, against the table every platform's tests read; what is read at
// all; and how it is replaced (whole, also with two writers at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/LanguageMemory.h"
#include "platform/common/SettingsFile.h"
#include "tests/support/LanguageFileCases.h"
#include "tests/support/SettingsFolder.h"

namespace {

TEST(LanguageInFile, EveryCaseOfTheSharedTable)
{
    const std::vector<LanguageFileCase> cases = languageFileCases();
    ASSERT_GE(cases.size(), 20u);
    for (const LanguageFileCase& c : cases) {
        const Language language = languageInFile(c.contents).value_or(Language::de);
        EXPECT_EQ(languageFacts(language).code, c.code) << c.about;
    }
}

TEST(LanguageInFile, TheTablesLargestCasesStandAtTheLimit)
{
    std::vector<std::size_t> sizes;
    for (const LanguageFileCase& c : languageFileCases()) sizes.push_back(c.contents.size());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), languageFileLimit), sizes.end());
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), languageFileLimit + 1), sizes.end());
}

TEST(ShortenedForMessage, KeepsTheEndAndCutsAtACharactersStart)
{
    EXPECT_EQ(shortenedForMessage("short", 10), "short");
    EXPECT_EQ(shortenedForMessage("0123456789abc", 10), "\u2026" "3456789abc");
    // "ü" is two bytes: a cut inside it starts after it.
    EXPECT_EQ(shortenedForMessage("x\u00fcabcdefghi", 10), "\u2026" "abcdefghi");
    EXPECT_EQ(shortenedForMessage("x\u00fcabcdefgh", 10), "\u2026\u00fc" "abcdefgh");
}

TEST_F(SettingsFolder, EveryCaseOfTheSharedTableReadFromAFile)
{
    for (const LanguageFileCase& c : languageFileCases()) {
        write(c.contents);
        EXPECT_EQ(languageFacts(rememberedLanguageAt(file).value_or(Language::de)).code, c.code) << c.about;
    }
}

TEST_F(SettingsFolder, NothingAFolderOrAFileAboveTheLimitIsNoLanguage)
{
    EXPECT_EQ(rememberedLanguageAt(file), std::nullopt) << "missing";
    std::filesystem::create_directory(file);
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt) << "a folder";
    std::filesystem::remove(file);
    write(std::string(languageFileLimit, 'x'));
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::string(languageFileLimit, 'x'));
    write(std::string(languageFileLimit + 1, 'x'));
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt) << "too large";
}

TEST_F(SettingsFolder, TheWrittenFileIsTheCodeAndALineEndAndNothingIsLeftBeside)
{
    write("whatever was there before, longer than the code\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rememberLanguageAt(file, Language::fa));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fileText(file), "fa\n");
    EXPECT_EQ(rememberedLanguageAt(file), Language::fa);
    EXPECT_EQ(names(), std::vector<std::string>{"language"});
}

// Two starts that write at once: each rename puts a whole file in place, and every read in
// between sees one writer's whole contents.
TEST_F(SettingsFolder, TwoWritersAtOnceLeaveAWholeFile)
{
    std::atomic<int> writing{2};
    auto writer = [&](Language language) {
        for (int i = 0; i < 200; ++i) rememberLanguageAt(file, language);
        --writing;
    };
    // Windows refuses a rename over a file that another writer is renaming or a reader holds
    // open at that moment: that writer says so and leaves the other's file.
    testing::internal::CaptureStderr();
    std::thread turkish(writer, Language::tr);
    std::thread persian(writer, Language::fa);
    std::vector<std::string> seen;
    while (writing > 0) {
        const std::optional<std::string> contents = readSmallFile(file, languageFileLimit);
        if (contents && *contents != "tr\n" && *contents != "fa\n") seen.push_back(*contents);
    }
    turkish.join();
    persian.join();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, std::vector<std::string>{}) << "parts or mixtures read";
    const std::string last = fileText(file);
    EXPECT_TRUE(last == "tr\n" || last == "fa\n") << last;
    EXPECT_EQ(names(), std::vector<std::string>{"language"}) << "no fresh file left behind";
}

}  // namespace
