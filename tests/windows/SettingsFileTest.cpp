// The line a failed write of the remembered language leaves on Windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/LanguageMemory.h"
#include "tests/support/SettingsFolder.h"

namespace {

TEST_F(SettingsFolder, AFailedWriteSaysSoInOneLine)
{
    // No folder "missing" is created here, so the write fails on the path itself, which Windows
    // reports as error 3 rather than 2, a missing file.
    const std::string missing = (folder / "missing" / "language").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rememberLanguageAt(missing, Language::tr));
    const std::string said = testing::internal::GetCapturedStderr();
    // The first newline is also the last character, so the message is one whole line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("\\missing\\language\u201c nicht gespeichert / '"), std::string::npos) << said;
    EXPECT_NE(said.find("Windows error 3"), std::string::npos) << said << " (the path was not found)";
    EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
