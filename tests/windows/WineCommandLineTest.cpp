// End to end under Wine: the Windows program's command line where a deployment script sends
// its output. Into NUL, a closed handle, a full disk or a file it never waits for a click: it
// writes what it can and ends with its usual status, and no window appears. Only a start as by
// a double-click, with nowhere else to write, shows the text in a message box. Switches are
// taken in any case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/XSession.h"
#include "tests/windows/WineSession.h"

namespace {

// Generous: Wine's first program on a new wineserver starts Wine's own services first.
constexpr Millis patience{30000};
const std::string program = OPTIK_WINDOWS_DIST "/optikbank.exe";
const std::string startByHand = OPTIK_WINDOWS_BUILD "/tests/windows/optik_start_by_hand.exe";

// How a start ended: its status, or the window titled optikbank (a message box) that appeared
// while it still ran.
struct Ending {
    std::optional<int> status;
    XWindowId window = 0;
};

Ending endOrWindow(const XServer& x, ChildProcess& running)
{
    const double deadline = secondsNow() + patience.count() / 1000.0;
    while (secondsNow() < deadline) {
        if (const std::optional<int> status = running.waitExit(Millis(50))) return {status, 0};
        if (const XWindowId window = findWindow(x, "optikbank", 0, Millis(0))) return {std::nullopt, window};
    }
    return {};
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WineCommandLine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = std::make_unique<WineDesktop>(); }
    static void TearDownTestSuite() { desktop.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(program))
            << program << " is missing: build it with  cmake --workflow --preset windows";
        char name[] = "/tmp/optik-wine-cli-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static inline std::unique_ptr<WineDesktop> desktop;
    std::filesystem::path folder;
};

// Where a stream goes in a case: a device, closed, or a file of the test's (read afterwards).
const std::string intoFile = "(file)";

struct OutputCase {
    const char* name;
    std::vector<std::string> words;
    std::string output;
    std::string error;  // empty: kept, and read
    int status;
    const char* printed;  // found in the output file, or on the kept error output; empty: nothing there
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class WineOutput : public WineCommandLine, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WineOutput, EndsWithItsStatusAndNoWindow)
{
    const OutputCase& c = GetParam();
    ChildSettings settings;
    settings.arguments = c.words;
    settings.outputFile = c.output == intoFile ? (folder / "stdout").string() : c.output;
    settings.errorFile = c.error;
    auto running = startUnderWineWith(*desktop, program, settings);
    const Ending ending = endOrWindow(desktop->x(), *running);
    ASSERT_EQ(ending.window, 0u) << "a window appeared and waits";
    ASSERT_TRUE(ending.status.has_value()) << "the program did not end";
    const std::string error = c.error.empty() ? running->errorOutput() : "";
    EXPECT_EQ(*ending.status, c.status) << error;
    const std::vector<std::string> errorLines = linesOf(error);
    if (c.output == intoFile) {
        EXPECT_NE(fileText(folder / "stdout").find(c.printed), std::string::npos) << fileText(folder / "stdout");
        EXPECT_EQ(error, "");
    } else if (*c.printed) {
        ASSERT_EQ(errorLines.size(), 1u) << error;
        EXPECT_NE(errorLines.front().find(c.printed), std::string::npos) << error;
    } else {
        EXPECT_EQ(error, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WineOutput,
    ::testing::Values(
        // >NUL and 2>NUL, as deployment scripts write: a device, neither a file nor a pipe.
        OutputCase{"VersionIntoNul", {"/version"}, "/dev/null", "", 0, ""},
        OutputCase{"HelpIntoNul", {"/?"}, "/dev/null", "", 0, ""},
        OutputCase{"WrongOptionIntoNul", {"/bogus"}, "/dev/null", "/dev/null", 2, ""},
        OutputCase{"WrongLanguageIntoNul", {"/lang", "xx"}, "/dev/null", "/dev/null", 2, ""},
        // A closed output is none: nothing asked for the text.
        OutputCase{"VersionIntoAClosedOutput", {"/version"}, closedStream, "", 0, ""},
        OutputCase{"HelpIntoAClosedOutput", {"/?"}, closedStream, "", 0, ""},
        // An output that cannot take the text is a failure, said on the error output if it can.
        OutputCase{"VersionIntoAFullDisk", {"/version"}, "/dev/full", "", 1,
                   "optikbank: the output cannot be written (Windows error 112)"},
        OutputCase{"HelpAndItsFailureIntoFullDisks", {"/?"}, "/dev/full", "/dev/full", 1, ""},
        OutputCase{"WrongOptionIntoAFullDisk", {"/bogus"}, "/dev/null", "/dev/full", 2, ""},
        // Switches in any case, as Windows' own.
        OutputCase{"VersionInCapitals", {"/VERSION"}, intoFile, "", 0, "optikbank 1.0."},
        OutputCase{"VersionCapitalised", {"/Version"}, intoFile, "", 0, "optikbank 1.0."},
        OutputCase{"LanguageInCapitalsThenVersion", {"/LANG", "tr", "/VERSION"}, intoFile, "", 0, "optikbank 1.0."},
        OutputCase{"LanguageInOneWordThenHelp", {"/Lang=fa", "/HELP"}, intoFile, "", 0, "Aufruf / Usage"},
        OutputCase{"DashFormsStayExact", {"--VERSION"}, "/dev/null", "", 2, "unknown option '--VERSION'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Started as by a double-click, with no output and no console, the text is shown in a message
// box titled optikbank; closing it ends the program with its usual status.
struct ByHandCase {
    const char* name;
    const char* word;
    int status;
};

void PrintTo(const ByHandCase& c, std::ostream* os) { *os << c.name; }

class WineStartByHand : public WineCommandLine, public ::testing::WithParamInterface<ByHandCase> {};

TEST_P(WineStartByHand, ShowsTheTextInAMessageBox)
{
    const ByHandCase& c = GetParam();
    auto running = startUnderWine(*desktop, startByHand, {windowsPath(program), c.word});
    const Ending ending = endOrWindow(desktop->x(), *running);
    ASSERT_NE(ending.window, 0u) << "no message box; the start ended with "
                                 << (ending.status ? std::to_string(*ending.status) : "nothing");
    sendCloseRequest(desktop->x(), ending.window);
    EXPECT_EQ(running->waitExit(patience), c.status);
}

INSTANTIATE_TEST_SUITE_P(Calls, WineStartByHand,
                         ::testing::Values(ByHandCase{"Version", "/version", 0},
                                           ByHandCase{"WrongOption", "/bogus", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
