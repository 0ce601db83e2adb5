// The remembered language file on Windows: the shared rule's table read from files, what is
// read at all, and the replacement by rename (whole, with two writers at once, errors said once).
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/LanguageMemory.h"
#include "platform/common/SettingsFile.h"
#include "tests/support/LanguageFileCases.h"

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own under the temporary folder, removed at the end.
class WindowsSettingsFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
        folder = std::string(temp) + "optikbank-settings-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        file = folder + "\\language";
    }
    void TearDown() override
    {
        for (const std::string& name : names()) {
            const std::string path = folder + "\\" + name;
            if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
        }
        RemoveDirectoryA(folder.c_str());
    }

    void write(const std::string& contents) const { std::ofstream(file, std::ios::binary) << contents; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        WIN32_FIND_DATAA entry;
        const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..") found.push_back(name);
        } while (FindNextFileA(search, &entry));
        FindClose(search);
        return found;
    }

    std::string folder;
    std::string file;
};

TEST_F(WindowsSettingsFolder, EveryCaseOfTheSharedTableReadFromAFile)
{
    const std::vector<LanguageFileCase> cases = languageFileCases();
    ASSERT_GE(cases.size(), 20u);
    for (const LanguageFileCase& c : cases) {
        write(c.contents);
        EXPECT_EQ(languageFacts(rememberedLanguageAt(file).value_or(Language::de)).code, c.code) << c.about;
    }
}

TEST_F(WindowsSettingsFolder, AFolderNothingOrALargerFileIsNoLanguage)
{
    EXPECT_EQ(rememberedLanguageAt(file), std::nullopt) << "missing";
    ASSERT_TRUE(CreateDirectoryA(file.c_str(), nullptr));
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt) << "a folder";
    RemoveDirectoryA(file.c_str());
    write(std::string(languageFileLimit + 1, 'x'));
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt) << "too large";
}

TEST_F(WindowsSettingsFolder, TheWrittenFileIsTheCodeAndALineEndAndNothingIsLeftBeside)
{
    write("whatever was there before, longer than the code\r\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rememberLanguageAt(file, Language::fa));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fileText(file), "fa\n");
    EXPECT_EQ(names(), std::vector<std::string>{"language"});
}

TEST_F(WindowsSettingsFolder, TwoWritersAtOnceLeaveAWholeFile)
{
    std::atomic<int> writing{2};
    auto writer = [&](Language language) {
        for (int i = 0; i < 100; ++i) rememberLanguageAt(file, language);
        --writing;
    };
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
    // Windows refuses a rename over a file that is open elsewhere at that moment: that writer
    // says so and leaves the other's file.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, std::vector<std::string>{}) << "parts or mixtures read";
    const std::string last = fileText(file);
    EXPECT_TRUE(last == "tr\n" || last == "fa\n") << last;
    EXPECT_EQ(names(), std::vector<std::string>{"language"}) << "no fresh file left behind";
}

TEST_F(WindowsSettingsFolder, AFailedWriteSaysSoInOneLine)
{
    const std::string missing = folder + "\\missing\\language";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rememberLanguageAt(missing, Language::tr));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("\\missing\\language\u201c nicht gespeichert / '"), std::string::npos) << said;
    EXPECT_NE(said.find("Windows error 3"), std::string::npos) << said << " (the path was not found)";
    EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
