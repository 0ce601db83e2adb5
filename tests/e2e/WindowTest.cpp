// End to end: the real optikbank binary on a private X server, driven by real X input.
// What its window shows is read back from the X server and compared, pixel for pixel, with
// what the same program shows on the headless backend after the same input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"
#include "texts/Language.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/e2e/BenchDrags.h"
#include "tests/e2e/KeyBursts.h"
#include "tests/e2e/KeyboardWalk.h"
#include "tests/e2e/QuickTaps.h"
#include "tests/e2e/XSession.h"
#include "tests/support/MagnifierDrag.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{15000};  // generous: the machine may be busy with other tests

constexpr Point objectRight{209, 330};  // the object's "->" button
constexpr Point endButtonCentre{765, 330};
constexpr Point infoButtonCentre{158, 330};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(1800, 1300); }
    static void TearDownTestSuite() { server.reset(); }

    // Starts the program, waits for its window and its first frame, and gives it the focus
    // and the pointer, as a desktop would when the user turns to it.
    void SetUp() override
    {
        if (!firstFrame) firstFrame = headlessPicture([](HeadlessBackend&) {});
        program = std::make_unique<ChildProcess>(OPTIK_PROGRAM, server->name());
        window = findWindow(*server, "optikbank", program->pid(), patience);
        ASSERT_NE(window, 0u) << "no window titled optikbank appeared; stderr: "
                              << program->errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        expectPicture(*firstFrame, "first frame");
        giveFocus(*server, window);
        movePointer(*server, window, 400, 200);
    }

    void expectPicture(const std::vector<std::uint32_t>& expected, const char* what,
                       int width = pageW, int height = pageH)
    {
        auto shown = waitForPicture(*server, window, width, height, expected, patience);
        EXPECT_EQ(describeDifference(shown, expected, width), "equal") << what;
    }

    void click(Point at)
    {
        movePointer(*server, window, at.x, at.y);
        clickButton(*server, 1);
    }

    void expectExitStatusZero()
    {
        auto status = program->waitExit(patience);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_EQ(*status, 0);
    }

    static inline std::unique_ptr<XServer> server;
    static inline std::optional<std::vector<std::uint32_t>> firstFrame;
    std::unique_ptr<ChildProcess> program;
    XWindowId window = 0;
};

TEST_F(WindowTest, FirstFrameIsTheHeadlessFrameAndTheWindowIsTitledAfterTheProgram)
{
    EXPECT_EQ(windowSize(*server, window).width, pageW);
    EXPECT_EQ(windowSize(*server, window).height, pageH);
    EXPECT_NE(firstFrame->at(0), firstFrame->at(pageW + 1)) << "black edge and grey bench differ";
}

TEST_F(WindowTest, ClickOnObjectRightAndKeyGChangeThePictureAsHeadlessAndKeyEEnds)
{
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    auto afterKey = headlessPicture([](HeadlessBackend& b) {
        clickAt(b, objectRight, 0);
        b.typeKey("g", 1000);
    });
    ASSERT_NE(afterClick, *firstFrame);
    ASSERT_NE(afterKey, afterClick);

    click(objectRight);
    expectPicture(afterClick, "after the click on the object's \"->\" button");
    pressKey(*server, "g");
    expectPicture(afterKey, "after the key g");
    pressKey(*server, "e");
    expectExitStatusZero();
}

// F1 and "?" show the help card, held until the next key, which removes it and acts.
TEST_F(WindowTest, F1AndTheQuestionMarkShowTheHelpCardAndTheNextKeyRemovesIt)
{
    const auto card = headlessPicture([](HeadlessBackend& b) { b.typeKey("\xFF;", 0); });
    ASSERT_NE(card, *firstFrame);
    // "?" is the shifted slash of the US layout the X server starts with.
    for (bool question : {false, true}) {
        SCOPED_TRACE(question ? "?" : "F1");
        if (question) keyEvent(*server, "Shift_L", true);
        pressKey(*server, question ? "slash" : "F1");
        if (question) keyEvent(*server, "Shift_L", false);
        expectPicture(card, "the help card");
        pressKey(*server, "x");
        expectPicture(*firstFrame, "the first frame again");
    }
    pressKey(*server, "e");
    expectExitStatusZero();
}

// Real key presses, however quick, each act; only the platform's auto-repeat is one. And a
// held Enter on "Info" keeps the card up instead of flashing it with every repeat.
TEST_F(WindowTest, QuickPressesOfEnterEachAct)
{
    pressEnterFast(*server, [this](const auto& picture, const std::string& what) { expectPicture(picture, what.c_str()); });
    pressKey(*server, "e");
    expectExitStatusZero();
}

TEST_F(WindowTest, HeldEnterOnInfoHoldsTheCardSteadily)
{
    EXPECT_EQ(holdEnterOnInfo(*server, window), 0) << "captures without the card while Enter was held";
    pressKey(*server, "e");
    expectExitStatusZero();
}

// The keyboard alone: Tab over all nine controls (the ring in each frame as headless), back
// with Shift+Tab, a press with Enter, Escape, and the key e to end.
TEST_F(WindowTest, KeyboardAloneWalksTheNineControlsAndPressesOne)
{
    walkByKeyboard(*server, [this](const auto& picture, const std::string& what) { expectPicture(picture, what.c_str()); });
    pressKey(*server, "e");
    expectExitStatusZero();
}

// While another window is active the pointer is not the program's: the click is not seen,
// and the key typed after the window is active again acts alone.
TEST_F(WindowTest, ClickOnAnInactiveWindowIsNotSeen)
{
    auto afterKeyAlone = headlessPicture([](HeadlessBackend& b) { b.typeKey("g", 0); });
    takeFocusAway(*server);
    click(objectRight);
    giveFocus(*server, window);
    pressKey(*server, "g");
    expectPicture(afterKeyAlone, "after the key g alone");
}

// A button held still on "->" goes on acting once per pass, although no event arrives: the
// program idles only while no button is held.
TEST_F(WindowTest, ButtonHeldStillRepeatsItsAction)
{
    auto afterTwoSteps = headlessPicture([](HeadlessBackend& b) {
        clickAt(b, objectRight, 0);
        clickAt(b, objectRight, 1000);
    });
    movePointer(*server, window, objectRight.x, objectRight.y);
    buttonEvent(*server, 1, true);
    auto shown = capture(*server, window, 0, 0, pageW, pageH);
    auto deadline = secondsNow() + patience.count() / 1000.0;
    while (shown != afterTwoSteps && secondsNow() < deadline)
        shown = capture(*server, window, 0, 0, pageW, pageH);
    buttonEvent(*server, 1, false);
    EXPECT_EQ(describeDifference(shown, afterTwoSteps, pageW), "equal")
        << "the held button did not act a second time";
}

// Quick taps on "->", two of them within one of the loop's pauses: each acts once.
class WindowQuickTaps : public WindowTest, public ::testing::WithParamInterface<TapPace> {};

TEST_P(WindowQuickTaps, EachActs)
{
    EXPECT_EQ(quickTapsThatAct(*server, window, GetParam(), patience), quickTaps);
}
INSTANTIATE_TEST_SUITE_P(Paces, WindowQuickTaps, ::testing::ValuesIn(tapPaces), tapPaceName);

// Five separate presses of Enter in one burst, all within one of the loop's pauses: each acts.
class WindowKeyBursts : public WindowTest, public ::testing::WithParamInterface<KeyBurst> {};

TEST_P(WindowKeyBursts, EachPressActs)
{
    EXPECT_EQ(burstPressesThatAct(*server, window, GetParam(), patience), burstPresses);
}
INSTANTIATE_TEST_SUITE_P(Bursts, WindowKeyBursts, ::testing::ValuesIn(keyBursts), keyBurstName);

class WindowBenchDrag : public WindowTest, public ::testing::WithParamInterface<BenchDragWay> {};

TEST_P(WindowBenchDrag, EndsOnTheButtonsPicture)
{
    EXPECT_EQ(benchDragOutcome(*server, window, GetParam(), patience), "equal");
}
INSTANTIATE_TEST_SUITE_P(Ways, WindowBenchDrag, ::testing::ValuesIn(benchDragWays), benchDragName);

// The key m turns the magnifier mode on, in which the object may be dragged inside the focal
// length, and off again (MagnifierDrag.h): the headless frames of the same walk.
TEST_F(WindowTest, KeyMTurnsTheMagnifierModeOnAndOffAsHeadless)
{
    const BenchDragWay inside{"insideTheFocalLength", magnifierDragFrom, magnifierDragTo, nullptr, magnifierOnThenDrag};
    const auto off = headlessPicture(magnifierOnDragOff);
    pressKey(*server, "m");
    EXPECT_EQ(benchDragOutcome(*server, window, inside, patience), "equal") << "dragged inside the focal length";
    chooseMagnifier(false);  // the key m leaves the mode on in this process
    pressKey(*server, "m");
    expectPicture(off, "the mode off again");
    pressKey(*server, "e");
    expectExitStatusZero();
}

TEST_F(WindowTest, EndButtonEndsWithStatusZero)
{
    click(endButtonCentre);
    expectExitStatusZero();
}

TEST_F(WindowTest, CloseButtonEndsWithStatusZero)
{
    sendCloseRequest(*server, window);
    expectExitStatusZero();
}

// The info card holds the program for five seconds; the window still answers the desktop.
TEST_F(WindowTest, WindowAnswersTheDesktopDuringTheInfoCardsHold)
{
    click(infoButtonCentre);
    auto shown = capture(*server, window, 0, 0, pageW, pageH);
    auto deadline = secondsNow() + patience.count() / 1000.0;
    while (shown == *firstFrame && secondsNow() < deadline)
        shown = capture(*server, window, 0, 0, pageW, pageH);
    ASSERT_NE(shown, *firstFrame) << "the info card did not appear";
    EXPECT_TRUE(answersPing(*server, window, Millis(2000)));
}

// Twice the size: every page pixel a sharp 2 x 2 square, and the pointer mapped back.
TEST_F(WindowTest, DoubleSizeShowsWholePixelsAndMapsThePointerBack)
{
    placeWindow(*server, window, 0, 0, 2 * pageW, 2 * pageH);
    expectPicture(letterboxed(*firstFrame, 2, 2 * pageW, 2 * pageH, 0, 0), "at twice the size",
                  2 * pageW, 2 * pageH);
    click({2 * objectRight.x + 1, 2 * objectRight.y + 1});
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    expectPicture(letterboxed(afterClick, 2, 2 * pageW, 2 * pageH, 0, 0),
                  "after a click on the doubled button", 2 * pageW, 2 * pageH);
}

// A wider window: the page 1:1 in the middle between black bars; a click on a bar is outside.
TEST_F(WindowTest, WiderWindowLetterboxesAndTreatsTheBarsAsOutside)
{
    constexpr int wide = pageW + 200;
    placeWindow(*server, window, 0, 0, wide, pageH);
    expectPicture(letterboxed(*firstFrame, 1, wide, pageH, 100, 0), "letterboxed", wide, pageH);
    click({50, objectRight.y});  // on the bar, left of the picture
    click({100 + objectRight.x, objectRight.y});
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    expectPicture(letterboxed(afterClick, 1, wide, pageH, 100, 0), "after the click", wide, pageH);
}

TEST(WindowWithoutDisplay, SaysWhyInOneLineAndEndsWithStatusOne)
{
    ChildProcess program(OPTIK_PROGRAM, "");
    auto status = program.waitExit(patience);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    std::string error = program.errorOutput();
    EXPECT_NE(error.find("cannot open the window"), std::string::npos) << error;
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
}

// Each language, chosen on the command line, shows the headless frame of that language; a
// start without one shows the remembered language, which the command line leaves as it was.
class WindowLanguageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(1000, 800); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        char name[] = "/tmp/optik-e2e-language-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        configHome = name;
    }
    void TearDown() override { std::filesystem::remove_all(configHome); }

    static std::vector<std::uint32_t> firstFrameIn(Language language)
    {
        chooseLanguage(language);
        auto picture = headlessPicture([](HeadlessBackend&) {});
        chooseLanguage(Language::de);
        return picture;
    }

    // Starts the program with `arguments`, compares its first frame, ends it with the key e.
    void expectFirstFrame(std::vector<std::string> arguments, const std::vector<std::uint32_t>& expected,
                          const std::string& what)
    {
        ChildSettings settings;
        settings.arguments = std::move(arguments);
        settings.environment.push_back({"XDG_CONFIG_HOME", configHome});
        ChildProcess program(OPTIK_PROGRAM, server->name(), settings);
        const XWindowId window = findWindow(*server, "optikbank", program.pid(), patience);
        ASSERT_NE(window, 0u) << what << ": no window; stderr: " << program.errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        auto shown = waitForPicture(*server, window, pageW, pageH, expected, patience);
        EXPECT_EQ(describeDifference(shown, expected, pageW), "equal") << what;
        giveFocus(*server, window);
        pressKey(*server, "e");
        EXPECT_EQ(program.waitExit(patience), 0) << what;
    }

    static inline std::unique_ptr<XServer> server;
    std::string configHome;
};

TEST_F(WindowLanguageTest, EveryLanguageShowsItsHeadlessFrame)
{
    const auto german = firstFrameIn(Language::de);
    for (const LanguageFacts& facts : languages) {
        const auto expected = firstFrameIn(facts.language);
        if (facts.language != Language::de) {
            EXPECT_NE(expected, german) << facts.code << " draws German";
        }
        expectFirstFrame({"--lang", std::string(facts.code)}, expected, std::string(facts.code));
    }
}

TEST_F(WindowLanguageTest, TheCommandLinesChoiceIsForThatRunAndTheRememberedOneStays)
{
    const auto ukrainian = firstFrameIn(Language::uk);
    const auto german = firstFrameIn(Language::de);
    expectFirstFrame({"--lang", "uk"}, ukrainian, "chosen");
    expectFirstFrame({}, german, "not remembered");
    std::filesystem::create_directories(configHome + "/optikbank");
    std::ofstream(configHome + "/optikbank/language") << "uk\n";
    expectFirstFrame({}, ukrainian, "remembered");
    expectFirstFrame({"--lang=de"}, german, "German for one run");
    expectFirstFrame({}, ukrainian, "still remembered");
}

}  // namespace
