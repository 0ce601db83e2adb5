// The remembered language file: the one rule that reads it (the table every platform's tests
// read), what is read at all (a small regular file, never a pipe), and how it is replaced
// (whole, through a link, errors said once).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/LanguageMemory.h"
#include "platform/common/SettingsFile.h"
#include "tests/support/LanguageFileCases.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own, removed at the end.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "optikbank-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        file = (folder / "language").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& contents) const { std::ofstream(file, std::ios::binary) << contents; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
        return found;
    }

    fs::path folder;
    std::string file;
};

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

TEST_F(SettingsFolder, EveryCaseOfTheSharedTableReadFromAFile)
{
    for (const LanguageFileCase& c : languageFileCases()) {
        write(c.contents);
        EXPECT_EQ(languageFacts(rememberedLanguageAt(file).value_or(Language::de)).code, c.code) << c.about;
    }
}

// A named pipe in the file's place would wait for a writer for ever when opened plainly.
TEST_F(SettingsFolder, APipeAFolderOrNothingIsNoLanguageAndNeverWaits)
{
    EXPECT_EQ(rememberedLanguageAt(file), std::nullopt) << "missing";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt) << "a pipe";
    EXPECT_EQ(rememberedLanguageAt(file), std::nullopt) << "a pipe";
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(rememberedLanguageAt(file), std::nullopt) << "a folder";
    EXPECT_EQ(rememberedLanguageAt("/dev/zero"), std::nullopt) << "a device";
}

TEST_F(SettingsFolder, AFileAboveTheLimitIsNotReadAtAll)
{
    write(std::string(languageFileLimit, 'x'));
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::string(languageFileLimit, 'x'));
    write(std::string(languageFileLimit + 1, 'x'));
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt);
}

TEST_F(SettingsFolder, TheWrittenFileIsTheCodeAndALineEndAndNothingIsLeftBeside)
{
    write("whatever was there before, longer than the code\n");
    ::chmod(file.c_str(), 0640);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rememberLanguageAt(file, Language::fa));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fileText(file), "fa\n");
    EXPECT_EQ(rememberedLanguageAt(file), Language::fa);
    EXPECT_EQ(names(), std::vector<std::string>{"language"});
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640)) << "kept";
}

// Two starts that write at once: each rename puts a whole file in place, and every read in
// between sees one writer's whole contents.
TEST_F(SettingsFolder, TwoWritersAtOnceLeaveAWholeFile)
{
    std::atomic<int> writing{2};
    auto writer = [&](Language language) {
        for (int i = 0; i < 300; ++i) rememberLanguageAt(file, language);
        --writing;
    };
    std::thread turkish(writer, Language::tr);
    std::thread persian(writer, Language::fa);
    std::vector<std::string> seen;
    while (writing > 0) {
        const std::optional<std::string> contents = readSmallFile(file, languageFileLimit);
        if (contents && *contents != "tr\n" && *contents != "fa\n") seen.push_back(*contents);
    }
    turkish.join();
    persian.join();
    EXPECT_EQ(seen, std::vector<std::string>{}) << "parts or mixtures read";
    const std::string last = fileText(file);
    EXPECT_TRUE(last == "tr\n" || last == "fa\n") << last;
    EXPECT_EQ(names(), std::vector<std::string>{"language"}) << "no fresh file left behind";
}

// A link is somebody's arrangement (the settings kept elsewhere): it stays, and what it points
// to is replaced.
TEST_F(SettingsFolder, ALinkStaysAndTheFileItPointsToIsReplaced)
{
    fs::create_directory(folder / "elsewhere");
    const fs::path target = folder / "elsewhere" / "real";
    std::ofstream(target) << "tr\n";
    fs::create_symlink(target, file);
    EXPECT_EQ(rememberedLanguageAt(file), Language::tr);
    EXPECT_TRUE(rememberLanguageAt(file, Language::ar));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fileText(target), "ar\n");
    EXPECT_EQ(rememberedLanguageAt(file), Language::ar);
}

struct FailedWrite {
    const char* about;
    std::string (*place)(const fs::path& folder);  // makes the fault, gives the file's path
    const char* reason;
};

// Each fault leaves one line naming the file and the reason, and nothing beside the file.
TEST_F(SettingsFolder, AFailedWriteSaysSoInOneShortLine)
{
    const FailedWrite faults[] = {
        {"a link to nothing",
         [](const fs::path& f) {
             fs::create_symlink(f / "gone", f / "language");
             return (f / "language").string();
         },
         "link to nothing"},
        {"no such folder", [](const fs::path& f) { return (f / "missing" / "language").string(); },
         "No such file or directory"},
        {"a folder in the file's place (the rename fails)",
         [](const fs::path& f) {
             fs::create_directories(f / "language" / "inside");
             return (f / "language").string();
         },
         "directory"},
        {"a very long path",
         [](const fs::path& f) { return (f / std::string(65536, 'a') / "language").string(); }, "too long"},
    };
    for (const FailedWrite& fault : faults) {
        const std::string path = fault.place(folder);
        const std::vector<std::string> before = names();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(rememberLanguageAt(path, Language::tr)) << fault.about;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find('\n'), said.size() - 1) << fault.about << ": one line: " << said;
        EXPECT_LT(said.size(), 400u) << fault.about;
        EXPECT_NE(said.find("/language\u201c nicht gespeichert / '"), std::string::npos) << fault.about << ": " << said;
        EXPECT_NE(said.find(fault.reason), std::string::npos) << fault.about << ": " << said;
        EXPECT_EQ(names(), before) << fault.about << ": nothing left beside";
        fs::remove_all(folder / "language");
    }
}

TEST(ShortenedForMessage, KeepsTheEndAndCutsAtACharactersStart)
{
    EXPECT_EQ(shortenedForMessage("short", 10), "short");
    EXPECT_EQ(shortenedForMessage("0123456789abc", 10), "\u2026" "3456789abc");
    // "ü" is two bytes: a cut inside it starts after it.
    EXPECT_EQ(shortenedForMessage("x\u00fcabcdefghi", 10), "\u2026" "abcdefghi");
    EXPECT_EQ(shortenedForMessage("x\u00fcabcdefgh", 10), "\u2026\u00fc" "abcdefgh");
}

}  // namespace
