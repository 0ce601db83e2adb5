// The remembered language file where POSIX has more to offer than a file: a named pipe in its
// place, a symbolic link, permissions; and the line a failed write leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/LanguageMemory.h"
#include "platform/common/SettingsFile.h"
#include "tests/support/SettingsFolder.h"

namespace {

namespace fs = std::filesystem;

// A named pipe in the file's place would wait for a writer for ever when opened plainly.
TEST_F(SettingsFolder, APipeOrADeviceIsNoLanguageAndNeverWaits)
{
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(readSmallFile(file, languageFileLimit), std::nullopt) << "a pipe";
    EXPECT_EQ(rememberedLanguageAt(file), std::nullopt) << "a pipe";
    EXPECT_EQ(rememberedLanguageAt("/dev/zero"), std::nullopt) << "a device";
}

TEST_F(SettingsFolder, TheReplacedFileKeepsItsPermissions)
{
    write("tr\n");
    ::chmod(file.c_str(), 0640);
    EXPECT_TRUE(rememberLanguageAt(file, Language::fa));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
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
    EXPECT_EQ(fs::directory_iterator(folder / "elsewhere")->path().filename(), "real") << "nothing beside";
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

}  // namespace
