// End to end: the real optikbank binary's command line. Help and version print and end, a
// wrong option or language ends with status 2 and one line before any window (the child has
// no display at all, so reaching for a window would end with status 1 instead); a language
// chosen with --lang is for that run only, and a plain start has the language remembered in
// the configuration folder, on a private X server, as the headless frame in that language
// shows; a named pipe in the remembered file's place never keeps the window from opening.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Frame.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"
#include "texts/Language.h"

namespace {

namespace fs = std::filesystem;

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{15000};

// A configuration folder of the test's own, so that no choice of the user's is read or
// overwritten; removed at the end.
class ConfigFolder {
public:
    ConfigFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "optikbank-cli-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ConfigFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path memory() const { return path_ / "optikbank" / "language"; }
    // Every file under the folder, but the test's own output file.
    std::vector<std::string> written() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(path_))
            if (entry.path().filename() != "stdout") files.push_back(entry.path().string());
        return files;
    }
    ChildSettings settings(std::vector<std::string> arguments) const
    {
        ChildSettings settings;
        settings.environment = {{"XDG_CONFIG_HOME", path_.string()}, {"HOME", path_.string()}};
        settings.arguments = std::move(arguments);
        settings.outputFile = (path_ / "stdout").string();
        return settings;
    }

private:
    fs::path path_;
};

std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isOneLine(const std::string& text)
{
    return !text.empty() && text.find('\n') == text.size() - 1;
}

struct CallCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::vector<const char*> printed;  // on standard output (status 0) or standard error
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class CommandLineCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(CommandLineCall, EndsWithoutAWindowAndRemembersNothing)
{
    const CallCase& c = GetParam();
    ConfigFolder config;
    ChildProcess program(OPTIK_PROGRAM, "", config.settings(c.arguments));
    const std::optional<int> status = program.waitExit(patience);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    const std::string output = fileText(config.path() / "stdout");
    const std::string error = program.errorOutput();
    EXPECT_EQ(*status, c.status) << "stderr: " << error;
    const std::string& printed = c.status == 0 ? output : error;
    for (const char* text : c.printed) EXPECT_NE(printed.find(text), std::string::npos) << text << " in:\n" << printed;
    if (c.status == 0) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_TRUE(isOneLine(error)) << error;
        EXPECT_LT(error.size(), 400u) << "quoted words are cut";
        EXPECT_EQ(error.find("cannot open the window"), std::string::npos) << error;
        EXPECT_EQ(output, "");
    }
    EXPECT_EQ(config.written(), std::vector<std::string>{}) << "nothing is remembered";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CommandLineCall,
    ::testing::Values(
        CallCase{"Help", {"--help"}, 0, {"Aufruf", "Usage", "--lang xx", "de en tr uk ru pl ar fa"}},
        CallCase{"ShortHelp", {"-h"}, 0, {"Aufruf", "Usage"}},
        CallCase{"Version", {"--version"}, 0, {"optikbank 1.0."}},
        // --version ends before the window but after --lang is read: the check the desktop
        // entry's actions are tested with. The choice is not remembered without a run.
        CallCase{"KnownLanguageThenVersion", {"--lang", "tr", "--version"}, 0, {"optikbank 1.0."}},
        CallCase{"LanguageInOneWordThenVersion", {"--lang=fa", "--version"}, 0, {"optikbank 1.0."}},
        CallCase{"UnknownLanguage", {"--lang", "xx"}, 2, {"\u201exx\u201c", "'xx'", "--lang de en tr uk ru pl ar fa"}},
        CallCase{"UnknownLanguageThenVersion", {"--lang", "xx", "--version"}, 2, {"'xx'"}},
        CallCase{"LocaleIsNoLanguageCode", {"--lang", "tr_TR"}, 2, {"'tr_TR'"}},
        CallCase{"LanguageMissing", {"--lang"}, 2, {"'--lang'"}},
        CallCase{"UnknownOption", {"--bogus"}, 2, {"unbekannte Option", "unknown option '--bogus'"}},
        CallCase{"SlashOptionsAreWindowsOnly", {"/lang", "tr"}, 2, {"'/lang'"}},
        CallCase{"DashOptionsAreExact", {"--VERSION"}, 2, {"'--VERSION'"}},
        // 64 KiB words are repeated cut, with an ellipsis.
        CallCase{"LongLanguageIsCut", {"--lang", std::string(65536, 'x')}, 2,
                 {"x\u2026\u201c", "x\u2026'"}},
        CallCase{"LongOptionIsCut", {"--" + std::string(65536, 'y')}, 2, {"y\u2026\u201c", "y\u2026'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Output that cannot be written is a failure, not a success: the usage or the version into a
// full disk or a closed output ends with status 1 and one line on standard error.
struct UnwritableCase {
    const char* name;
    const char* option;
    std::string output;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableOutput : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableOutput, EndsWithStatusOneAndOneLine)
{
    const UnwritableCase& c = GetParam();
    ConfigFolder config;
    ChildSettings settings = config.settings({c.option});
    settings.outputFile = c.output;
    ChildProcess program(OPTIK_PROGRAM, "", settings);
    const std::optional<int> status = program.waitExit(patience);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    const std::string error = program.errorOutput();
    EXPECT_EQ(*status, 1) << error;
    EXPECT_TRUE(isOneLine(error)) << error;
    EXPECT_NE(error.find("optikbank: the output cannot be written ("), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, UnwritableOutput,
    ::testing::Values(UnwritableCase{"HelpIntoAFullDisk", "--help", "/dev/full"},
                      UnwritableCase{"VersionIntoAFullDisk", "--version", "/dev/full"},
                      UnwritableCase{"VersionIntoAClosedOutput", "--version", closedStream}),
    [](const auto& info) { return std::string(info.param.name); });

// What each start shows is the headless frame in the language it should have.
class RememberedLanguage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(1024, 768); }
    static void TearDownTestSuite() { server.reset(); }

    static std::vector<std::uint32_t> firstFrameIn(Language language)
    {
        chooseLanguage(language);
        std::vector<std::uint32_t> frame = headlessPicture([](HeadlessBackend&) {});
        chooseLanguage(Language::de);
        return frame;
    }

    // Starts the program with arguments, expects its first frame, and ends it with the key e.
    void startShowAndEnd(const std::vector<std::string>& arguments,
                         const std::vector<std::uint32_t>& expected, const std::string& what)
    {
        ChildProcess program(OPTIK_PROGRAM, server->name(), config.settings(arguments));
        const XWindowId window = findWindow(*server, "optikbank", program.pid(), patience);
        ASSERT_NE(window, 0u) << what << ": no window; stderr: " << program.errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        const auto shown = waitForPicture(*server, window, pageW, pageH, expected, patience);
        EXPECT_EQ(describeDifference(shown, expected, pageW), "equal") << what;
        giveFocus(*server, window);
        pressKey(*server, "e");
        const std::optional<int> status = program.waitExit(patience);
        ASSERT_TRUE(status.has_value()) << what << ": the program did not end";
        EXPECT_EQ(*status, 0) << what;
        EXPECT_EQ(program.errorOutput(), "") << what;
    }

    // Starts the program, holds the left button on the object's "->" until the window shows
    // expected, lets go and ends it with "e".
    void startHoldAndEnd(const std::vector<std::string>& arguments,
                         const std::vector<std::uint32_t>& expected, const std::string& what)
    {
        ChildProcess program(OPTIK_PROGRAM, server->name(), config.settings(arguments));
        const XWindowId window = findWindow(*server, "optikbank", program.pid(), patience);
        ASSERT_NE(window, 0u) << what << ": no window; stderr: " << program.errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        giveFocus(*server, window);
        movePointer(*server, window, objectRightPoint.x, objectRightPoint.y);
        buttonEvent(*server, 1, true);
        // About 75 steps of the button, one per 150 ms pass.
        const auto shown = waitForPicture(*server, window, pageW, pageH, expected, 3 * patience);
        buttonEvent(*server, 1, false);
        EXPECT_EQ(describeDifference(shown, expected, pageW), "equal") << what;
        pressKey(*server, "e");
        const std::optional<int> status = program.waitExit(patience);
        ASSERT_TRUE(status.has_value()) << what << ": the program did not end";
        EXPECT_EQ(*status, 0) << what;
    }

    void remember(const std::string& contents) const
    {
        fs::create_directories(config.memory().parent_path());
        std::ofstream(config.memory(), std::ios::binary) << contents;
    }

    static inline std::unique_ptr<XServer> server;
    ConfigFolder config;
};

// On a shared class account the next pupil's plain start must not inherit the last pupil's
// --lang (or the desktop entry's action for a language).
TEST_F(RememberedLanguage, ALanguageGivenOnTheCommandLineIsForThatRunOnly)
{
    startShowAndEnd({"--lang", "tr"}, firstFrameIn(Language::tr), "started with --lang tr");
    EXPECT_EQ(config.written(), std::vector<std::string>{}) << "nothing is remembered";
    startShowAndEnd({}, firstFrameIn(Language::de), "started again without --lang");
}

// The file the manual page names sets the plain start's language, read by the shared rule (a
// byte-order mark, blank lines, a region in any case); --lang still chooses the run's and
// leaves the file as it was.
TEST_F(RememberedLanguage, TheRememberedFileIsThePlainStartsLanguageAndStaysAsItWas)
{
    const std::string contents = "\xEF\xBB\xBF\nFA_ir\r\n\n";
    remember(contents);
    startShowAndEnd({}, firstFrameIn(Language::fa), "started with FA_ir remembered");
    startShowAndEnd({"--lang=tr"}, firstFrameIn(Language::tr), "started with --lang=tr");
    EXPECT_EQ(fileText(config.memory()), contents);
    remember("xx\n");
    startShowAndEnd({}, firstFrameIn(Language::de), "started with xx remembered");
}

// Opening a named pipe plainly waits for a writer for ever: the start would hang, windowless.
TEST_F(RememberedLanguage, APipeAsTheRememberedFileStillOpensTheWindowInGerman)
{
    fs::create_directories(config.memory().parent_path());
    ASSERT_EQ(::mkfifo(config.memory().c_str(), 0600), 0);
    startShowAndEnd({}, firstFrameIn(Language::de), "started with a pipe as the file");
    EXPECT_EQ(fs::status(config.memory()).type(), fs::file_type::fifo) << "left as it was";
}

// --contrast shows the headless frame of the contrast mode, for that run only.
TEST_F(RememberedLanguage, ContrastOnTheCommandLineIsForThatRunOnly)
{
    chooseContrast(true);
    const std::vector<std::uint32_t> contrast = headlessPicture([](HeadlessBackend&) {});
    chooseContrast(false);
    const std::vector<std::uint32_t> plain = firstFrameIn(Language::de);
    ASSERT_NE(contrast, plain);
    startShowAndEnd({"--contrast"}, contrast, "started with --contrast");
    startShowAndEnd({}, plain, "started again without --contrast");
}

// --magnifier lets the object's "->" carry it past F, for that run only: held down, the button
// stops 4 px from the lens in the mode and 4 px outside F without it.
TEST_F(RememberedLanguage, MagnifierOnTheCommandLineIsForThatRunOnly)
{
    const std::vector<std::uint32_t> inside = objectRightHeldPicture(true);
    const std::vector<std::uint32_t> outside = objectRightHeldPicture(false);
    ASSERT_NE(inside, outside);
    startHoldAndEnd({"--magnifier"}, inside, "started with --magnifier");
    startHoldAndEnd({}, outside, "started again without --magnifier");
}

}  // namespace
