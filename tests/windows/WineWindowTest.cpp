// End to end under Wine: the Windows program of dist/ on a private X server, driven by real X
// input. What its window shows is read back from the X server and compared, pixel for pixel,
// with what the same program shows on the headless backend after the same input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"
#include "texts/Language.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/support/SharpRule.h"
#include "tests/e2e/BenchDrags.h"
#include "tests/e2e/EdgeClicks.h"
#include "tests/e2e/HeldButtons.h"
#include "tests/e2e/KeyBursts.h"
#include "tests/e2e/KeyboardWalk.h"
#include "tests/e2e/QuickTaps.h"
#include "tests/e2e/XSession.h"
#include "tests/support/MagnifierDrag.h"
#include "tests/windows/WineSession.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
// Generous: Wine's first program on a new wineserver starts Wine's own services first.
constexpr Millis patience{30000};
const std::string program = OPTIK_WINDOWS_DIST "/optikbank.exe";
const std::string menuCommand = OPTIK_WINDOWS_BUILD "/tests/windows/optik_menu_command.exe";
// The program, writing its window menu's check marks ("modes 1": the contrast item checked).
const std::string menuProbe = OPTIK_WINDOWS_BUILD "/tests/windows/optik_menu_probe.exe";

constexpr Point objectRight{209, 330};  // the object's "->" button
constexpr Point endButtonCentre{765, 330};

class WineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        desktop = std::make_unique<WineDesktop>();
        server = &desktop->x();
    }

    static void TearDownTestSuite()
    {
        server = nullptr;
        desktop.reset();
    }

    // Starts the program, waits for its window and its first frame, and gives it the focus
    // and the pointer, as a desktop would when the user turns to it.
    void SetUp() override
    {
        ASSERT_EQ(std::system(("test -f '" + program + "'").c_str()), 0)
            << program << " is missing: build it with  cmake --workflow --preset windows";
        if (!firstFrame) firstFrame = headlessPicture([](HeadlessBackend&) {});
        running = startUnderWine(*desktop, program);
        window = findWindow(*server, "optikbank", running->pid(), patience);
        ASSERT_NE(window, 0u) << "no window titled optikbank appeared; stderr: "
                              << running->errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        expectPicture(*firstFrame, "first frame");
        movePointer(*server, window, 400, 200);
        giveFocus(*server, window);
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
        auto status = running->waitExit(patience);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_EQ(*status, 0);
    }

    static inline std::unique_ptr<WineDesktop> desktop;
    static inline const XServer* server = nullptr;
    static inline std::optional<std::vector<std::uint32_t>> firstFrame;
    std::unique_ptr<ChildProcess> running;
    XWindowId window = 0;
};

TEST_F(WineWindowTest, FirstFrameIsTheHeadlessFrameInAnExact800By600Window)
{
    EXPECT_EQ(windowSize(*server, window).width, pageW);
    EXPECT_EQ(windowSize(*server, window).height, pageH);
    EXPECT_NE(firstFrame->at(0), firstFrame->at(pageW + 1)) << "black edge and grey bench differ";
}

TEST_F(WineWindowTest, ClickOnObjectRightKeyGAndUmlautsChangeThePictureAsHeadlessAndKeyEEnds)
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
    // Umlauts are keys that command nothing: a new frame, the same picture, no end.
    for (const char* umlaut : germanKeysyms) pressKey(*server, umlaut);
    pressKey(*server, "g");
    expectPicture(afterKey, "after the umlauts and the key g");
    EXPECT_FALSE(running->waitExit(Millis(0)).has_value()) << "an umlaut ended the program";
    pressKey(*server, "e");
    expectExitStatusZero();
}

// Real key presses, however quick, each act; only the platform's auto-repeat is one. And a
// held Enter on "Info" keeps the card up instead of flashing it with every repeat.
TEST_F(WineWindowTest, QuickPressesOfEnterEachAct)
{
    pressEnterFast(*server, [this](const auto& picture, const std::string& what) { expectPicture(picture, what.c_str()); });
    pressKey(*server, "e");
    expectExitStatusZero();
}

TEST_F(WineWindowTest, HeldEnterOnInfoHoldsTheCardSteadily)
{
    EXPECT_EQ(holdEnterOnInfo(*server, window), 0) << "captures without the card while Enter was held";
    pressKey(*server, "e");
    expectExitStatusZero();
}

// The keyboard alone: Tab over all nine controls (the ring in each frame as headless), back
// with Shift+Tab, presses with Enter and Space, Escape, and the key e to end.
TEST_F(WineWindowTest, KeyboardAloneWalksTheNineControlsAndPressesOne)
{
    walkByKeyboard(*server, [this](const auto& picture, const std::string& what) { expectPicture(picture, what.c_str()); });
    pressKey(*server, "e");
    expectExitStatusZero();
}

// Quick taps on "->", two of them within one of the loop's pauses: each acts once.
class WineQuickTaps : public WineWindowTest, public ::testing::WithParamInterface<TapPace> {};

TEST_P(WineQuickTaps, EachActs)
{
    EXPECT_EQ(quickTapsThatAct(*server, window, GetParam(), patience), quickTaps);
}
INSTANTIATE_TEST_SUITE_P(Paces, WineQuickTaps, ::testing::ValuesIn(tapPaces), tapPaceName);

// Five separate presses of Enter in one burst, all within one of the loop's pauses: each acts.
class WineKeyBursts : public WineWindowTest, public ::testing::WithParamInterface<KeyBurst> {};

TEST_P(WineKeyBursts, EachPressActs)
{
    EXPECT_EQ(burstPressesThatAct(*server, window, GetParam(), patience), burstPresses);
}
INSTANTIATE_TEST_SUITE_P(Bursts, WineKeyBursts, ::testing::ValuesIn(keyBursts), keyBurstName);

class WineBenchDrag : public WineWindowTest, public ::testing::WithParamInterface<BenchDragWay> {};

TEST_P(WineBenchDrag, EndsOnTheButtonsPicture)
{
    EXPECT_EQ(benchDragOutcome(*server, window, GetParam(), patience), "equal");
}
INSTANTIATE_TEST_SUITE_P(Ways, WineBenchDrag, ::testing::ValuesIn(benchDragWays), benchDragName);

TEST_F(WineWindowTest, EndButtonEndsWithStatusZero)
{
    click(endButtonCentre);
    expectExitStatusZero();
}

TEST_F(WineWindowTest, CloseButtonEndsWithStatusZero)
{
    sendCloseRequest(*server, window);
    expectExitStatusZero();
}

// Twice the size: every page pixel a sharp 2 x 2 square, and the pointer mapped back.
TEST_F(WineWindowTest, DoubleSizeShowsWholePixelsAndMapsAClickBack)
{
    placeWindow(*server, window, 0, 0, 2 * pageW, 2 * pageH);
    expectPicture(letterboxed(*firstFrame, 2, 2 * pageW, 2 * pageH, 0, 0), "at twice the size", 2 * pageW, 2 * pageH);
    click({2 * objectRight.x + 1, 2 * objectRight.y + 1});
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    expectPicture(letterboxed(afterClick, 2, 2 * pageW, 2 * pageH, 0, 0), "after a click on the doubled button", 2 * pageW, 2 * pageH);
}

// The window at width x height shows `page` filling it, sharp by the range rule; the verdict.
std::string sharpIn(const XServer& x, XWindowId window, int width, int height, const std::vector<std::uint32_t>& page)
{
    PictureFit fit = fitPicture(width, height, pageW, pageH);
    auto verdict = [&](const std::vector<std::uint32_t>& shown) {
        return checkSharpRule(shown, width, height, page, pageW, pageH, fit, 0x000000);
    };
    auto shown = waitForPictureWhere(x, window, width, height,
                                     [&](const auto& s) { return verdict(s) == "sharp"; }, patience);
    return verdict(shown);
}

// The window point whose pixel centre lies on page pixel p when the page fills width x height.
Point onFilled(Point p, int width, int height)
{
    PictureFit fit = fitPicture(width, height, pageW, pageH);
    return {fit.x + (2 * p.x + 1) * fit.width / (2 * pageW), fit.y + (2 * p.y + 1) * fit.height / (2 * pageH)};
}

// A maximised window on a school laptop (1.28 x): the picture fills it sharply, a click maps back.
TEST_F(WineWindowTest, MaximisedOnALaptopFillsSharplyAndMapsAClickBack)
{
    placeWindow(*server, window, 0, 0, 1366, 768);
    EXPECT_EQ(sharpIn(*server, window, 1366, 768, *firstFrame), "sharp");
    click(onFilled(objectRight, 1366, 768));
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    EXPECT_EQ(sharpIn(*server, window, 1366, 768, afterClick), "sharp") << "after the click";
}

// Clicks at the buttons' edges at 1.28 x and 1.35 x: each presses the page pixel under the
// centre of the pixel the pointer stands on (EdgeClicks.h).
struct EdgeWindow {
    int width;
    int height;
};

void PrintTo(const EdgeWindow& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class WineEdgeClicks : public WineWindowTest, public ::testing::WithParamInterface<EdgeWindow> {};

TEST_P(WineEdgeClicks, PressWhatIsUnderThePixelsCentre)
{
    const EdgeWindow c = GetParam();
    placeWindow(*server, window, 0, 0, c.width, c.height);
    ASSERT_EQ(sharpIn(*server, window, c.width, c.height, *firstFrame), "sharp");
    EdgeClickOutcome outcome = playEdgeClicks(*server, window, c.width, c.height, patience);
    std::cout << c.width << "x" << c.height << ": " << outcome.tried - outcome.wrong.size() << " of "
              << outcome.tried << " edge clicks right\n";
    EXPECT_GE(outcome.tried, 3);
    for (const std::string& wrong : outcome.wrong) ADD_FAILURE() << wrong;
}

INSTANTIATE_TEST_SUITE_P(Scales, WineEdgeClicks, ::testing::Values(EdgeWindow{1024, 768}, EdgeWindow{1080, 810}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// F11: the window without its frame over the whole screen, the picture filling it sharply;
// Escape: back to the window as it was.
TEST_F(WineWindowTest, F11GoesFullscreenAndEscapeLeaves)
{
    pressKey(*server, "F11");
    WindowSize screen{1800, 1300};
    auto covers = [&] {
        WindowSize now = windowSize(*server, window);
        return now.width == screen.width && now.height == screen.height;
    };
    for (auto until = secondsNow() + patience.count() / 1000.0; !covers() && secondsNow() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(covers()) << "the window does not cover the screen after F11";
    EXPECT_EQ(sharpIn(*server, window, screen.width, screen.height, *firstFrame), "sharp") << "in fullscreen";
    click(onFilled(objectRight, screen.width, screen.height));
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    EXPECT_EQ(sharpIn(*server, window, screen.width, screen.height, afterClick), "sharp") << "after the click";
    pressKey(*server, "Escape");
    expectPicture(afterClick, "back in the window");
}
// Buttons held where the loop makes no pause of its own (a right button, two buttons, the left
// one dragged off the window): the program must not spin meanwhile, and goes on afterwards.
const HeldCase heldCases[] = {
    {"Right", {3}, false},
    {"LeftAndRight", {1, 3}, false},
    {"LeftDraggedOffTheWindow", {1}, true},
};

class WineHeldButtons : public WineWindowTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(WineHeldButtons, TakeNoProcessorWhileHeld)
{
    HeldCost cost = costWhileHeld(*server, window, running->pid(), GetParam(), pageW + 300, pageH + 300);
    EXPECT_LT(cost.share, heldShareLimit);
    EXPECT_LT(cost.wakeUpsPerSecond, heldWakeUpLimit(2));

    movePointer(*server, window, 400, 200);
    pressKey(*server, "g");
    expectPicture(headlessPicture([](HeadlessBackend& b) { b.typeKey("g", 0); }), "the key g after");
    pressKey(*server, "e");
    expectExitStatusZero();
}

INSTANTIATE_TEST_SUITE_P(Faults, WineHeldButtons, ::testing::ValuesIn(heldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Wine's display scaling follows the prefix's LogPixels; 96 is 100 %.
void setScaling(int dotsPerInch)
{
    std::string command = "/usr/lib/wine/wine64 reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels "
                          "/t REG_DWORD /d " + std::to_string(dotsPerInch) + " /f </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// On a screen scaled to 200 % the window opens at twice the page, every page pixel a sharp
// 2 x 2 square; at 150 % the largest whole multiple is 1.
class WineScalingTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { desktop = std::make_unique<WineDesktop>(); }
    static void TearDownTestSuite() { desktop.reset(); }
    void TearDown() override { setScaling(96); }

    static inline std::unique_ptr<WineDesktop> desktop;
};

TEST_P(WineScalingTest, WindowOpensAtTheLargestWholeMultipleOfTheScaling)
{
    int dotsPerInch = GetParam();
    int factor = dotsPerInch / 96;
    setScaling(dotsPerInch);
    auto first = headlessPicture([](HeadlessBackend&) {});
    auto running = startUnderWine(*desktop, program);
    XWindowId window = findWindow(desktop->x(), "optikbank", running->pid(), patience);
    ASSERT_NE(window, 0u) << running->errorOutput();
    auto expected = factor == 2 ? letterboxed(first, 2, 2 * pageW, 2 * pageH, 0, 0) : first;
    auto shown = waitForPicture(desktop->x(), window, factor * pageW, factor * pageH, expected, patience);
    EXPECT_EQ(describeDifference(shown, expected, factor * pageW), "equal");
    EXPECT_EQ(windowSize(desktop->x(), window).width, factor * pageW);
    EXPECT_EQ(windowSize(desktop->x(), window).height, factor * pageH);
}

INSTANTIATE_TEST_SUITE_P(Scaling, WineScalingTest, ::testing::Values(192, 144));

// Each language chosen with /lang (and --lang) shows the headless frame of that language, for
// that run only; the window menu's choice is remembered under the user's APPDATA. The test
// leaves the prefix as it found it: no remembered language for the tests that follow.
class WineLanguageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = std::make_unique<WineDesktop>(); }
    static void TearDownTestSuite() { desktop.reset(); }
    void TearDown() override { forget(); }

    static void forget()
    {
        const std::string folders = winePrefix() + "/drive_c/users/*/AppData/Roaming/optikbank";
        EXPECT_EQ(std::system(("rm -rf " + folders).c_str()), 0) << folders;
    }

    static std::vector<std::uint32_t> firstFrameIn(Language language)
    {
        chooseLanguage(language);
        auto picture = headlessPicture([](HeadlessBackend&) {});
        chooseLanguage(Language::de);
        return picture;
    }

    void expectFirstFrame(std::vector<std::string> arguments, const std::vector<std::uint32_t>& expected,
                          const std::string& what)
    {
        auto running = startUnderWine(*desktop, program, std::move(arguments));
        const XWindowId window = findWindow(desktop->x(), "optikbank", running->pid(), patience);
        ASSERT_NE(window, 0u) << what << ": no window; stderr: " << running->errorOutput();
        placeWindow(desktop->x(), window, 0, 0, pageW, pageH);
        auto shown = waitForPicture(desktop->x(), window, pageW, pageH, expected, patience);
        EXPECT_EQ(describeDifference(shown, expected, pageW), "equal") << what;
        giveFocus(desktop->x(), window);
        pressKey(desktop->x(), "e");
        EXPECT_EQ(running->waitExit(patience), 0) << what;
    }

    // Holds the left button on the object's "->" until the window shows expected, lets go and
    // ends the program with "e".
    void expectHeldFrame(std::vector<std::string> arguments, const std::vector<std::uint32_t>& expected,
                         const std::string& what)
    {
        auto running = startUnderWine(*desktop, program, std::move(arguments));
        const XWindowId window = findWindow(desktop->x(), "optikbank", running->pid(), patience);
        ASSERT_NE(window, 0u) << what << ": no window; stderr: " << running->errorOutput();
        placeWindow(desktop->x(), window, 0, 0, pageW, pageH);
        giveFocus(desktop->x(), window);
        movePointer(desktop->x(), window, objectRightPoint.x, objectRightPoint.y);
        buttonEvent(desktop->x(), 1, true);
        // About 75 steps of the button, one per 150 ms pass.
        auto shown = waitForPicture(desktop->x(), window, pageW, pageH, expected, 3 * patience);
        buttonEvent(desktop->x(), 1, false);
        EXPECT_EQ(describeDifference(shown, expected, pageW), "equal") << what;
        pressKey(desktop->x(), "e");
        EXPECT_EQ(running->waitExit(patience), 0) << what;
    }

    static inline std::unique_ptr<WineDesktop> desktop;
};

TEST_F(WineLanguageTest, EveryLanguageShowsItsHeadlessFrameForThatRunOnly)
{
    forget();
    for (const LanguageFacts& facts : languages)
        expectFirstFrame({"/lang", std::string(facts.code)}, firstFrameIn(facts.language), std::string(facts.code));
    expectFirstFrame({"--lang", "tr"}, firstFrameIn(Language::tr), "chosen with --lang");
    expectFirstFrame({}, firstFrameIn(Language::de), "a plain start after it");
    const std::string folders = winePrefix() + "/drive_c/users/*/AppData/Roaming/optikbank";
    EXPECT_NE(std::system(("ls -d " + folders + " >/dev/null 2>&1").c_str()), 0) << "nothing remembered";
}

// /contrast (and --contrast) shows the headless frame of the contrast mode, for that run only.
TEST_F(WineLanguageTest, ContrastShowsTheContrastFrameForThatRunOnly)
{
    chooseContrast(true);
    const auto contrast = headlessPicture([](HeadlessBackend&) {});
    chooseContrast(false);
    expectFirstFrame({"/contrast"}, contrast, "chosen with /contrast");
    expectFirstFrame({"--contrast"}, contrast, "chosen with --contrast");
    expectFirstFrame({}, firstFrameIn(Language::de), "a plain start after it");
}

// /magnifier (and --magnifier) lets the held object button carry the object past F, 4 px from
// the lens, as the headless program shows it; for that run only.
TEST_F(WineLanguageTest, MagnifierLetsTheObjectPastFForThatRunOnly)
{
    const auto inside = objectRightHeldPicture(true);
    const auto outside = objectRightHeldPicture(false);
    ASSERT_NE(inside, outside);
    expectHeldFrame({"/magnifier"}, inside, "chosen with /magnifier");
    expectHeldFrame({"--magnifier"}, inside, "chosen with --magnifier");
    expectHeldFrame({}, outside, "a plain start after it");
}

// The window menu's "Sprache / Language": choosing "Türkçe" (the third language's command, as
// the menu sends it) ends the program, which starts anew in Turkish and remembers it. The menu
// opened with Alt+Space and walked by the keys is tested below, with the modes' items.
TEST_F(WineLanguageTest, TheWindowMenusLanguageListRestartsTheProgramInTheChosenLanguage)
{
    forget();
    auto running = startUnderWine(*desktop, program);
    const XServer& x = desktop->x();
    XWindowId window = findWindow(x, "optikbank", running->pid(), patience);
    ASSERT_NE(window, 0u) << running->errorOutput();
    placeWindow(x, window, 0, 0, pageW, pageH);
    const auto german = firstFrameIn(Language::de);
    auto shown = waitForPicture(x, window, pageW, pageH, german, patience);
    ASSERT_EQ(describeDifference(shown, german, pageW), "equal");
    const std::string turkishCommand = std::to_string(0x1000 + 16 * 2);
    ASSERT_EQ(std::system(("DISPLAY=" + x.name() + " /usr/lib/wine/wine64 '" + menuCommand + "' " +
                           turkishCommand).c_str()), 0);
    EXPECT_EQ(running->waitExit(patience), 0) << "the German program closes";
    window = findWindow(x, "optikbank", 0, patience);
    ASSERT_NE(window, 0u) << "no program started anew";
    placeWindow(x, window, 0, 0, pageW, pageH);
    const auto turkish = firstFrameIn(Language::tr);
    shown = waitForPicture(x, window, pageW, pageH, turkish, patience);
    EXPECT_EQ(describeDifference(shown, turkish, pageW), "equal");
    giveFocus(x, window);
    pressKey(x, "e");
    // The program started anew is not this test's child: its end shows as its window going.
    bool gone = false;
    for (auto until = secondsNow() + patience.count() / 1000.0; !gone && secondsNow() < until;) {
        gone = findWindow(x, "optikbank", 0, Millis(0)) == 0;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(gone) << "the program started anew did not end on \"e\"";
    // Remembered: a start without a choice is Turkish.
    expectFirstFrame({}, turkish, "remembered from the menu");
}

// The window menu's "Kontrast / Contrast" turns the contrast mode on, and again off, in the
// running program, as the key c does; nothing is remembered.
TEST_F(WineLanguageTest, TheWindowMenusContrastItemTurnsTheModeOnAndOff)
{
    forget();
    chooseContrast(true);
    const auto contrast = headlessPicture([](HeadlessBackend&) {});
    chooseContrast(false);
    const auto german = firstFrameIn(Language::de);
    auto running = startUnderWine(*desktop, program);
    const XServer& x = desktop->x();
    const XWindowId window = findWindow(x, "optikbank", running->pid(), patience);
    ASSERT_NE(window, 0u) << running->errorOutput();
    placeWindow(x, window, 0, 0, pageW, pageH);
    ASSERT_EQ(describeDifference(waitForPicture(x, window, pageW, pageH, german, patience), german, pageW), "equal");
    const std::string command = "DISPLAY=" + x.name() + " /usr/lib/wine/wine64 '" + menuCommand + "' " +
                                std::to_string(0x1800);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(describeDifference(waitForPicture(x, window, pageW, pageH, contrast, patience), contrast, pageW),
              "equal") << "on";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(describeDifference(waitForPicture(x, window, pageW, pageH, german, patience), german, pageW),
              "equal") << "off again";
    giveFocus(x, window);
    pressKey(x, "e");
    EXPECT_EQ(running->waitExit(patience), 0);
}

// The menu probe started on the desktop with arguments, its window placed at 800 x 600: what
// it shows and the lines it writes as they come, each wait finding a line after the one found
// before.
class MenuProbeRun {
public:
    MenuProbeRun(const WineDesktop& desktop, std::vector<std::string> arguments)
        : x_(desktop.x()), running_(startUnderWine(desktop, menuProbe, std::move(arguments)))
    {
        window_ = findWindow(x_, "optik_menu_probe", running_->pid(), patience);
        if (window_) placeWindow(x_, window_, 0, 0, pageW, pageH);
    }

    XWindowId window() const { return window_; }
    std::string errorOutput() { return running_->errorOutput(); }

    bool waitFor(const std::string& line)
    {
        for (auto until = secondsNow() + patience.count() / 1000.0; secondsNow() < until;) {
            const auto lines = linesOf(running_->errorOutput());
            for (; seen_ < lines.size(); ++seen_)
                if (lines[seen_] == line) {
                    ++seen_;
                    return true;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The picture shown, and the check marks written for it.
    void expect(const std::vector<std::uint32_t>& picture, const char* marks, const char* what)
    {
        EXPECT_EQ(describeDifference(waitForPicture(x_, window_, pageW, pageH, picture, patience), picture, pageW),
                  "equal") << what;
        EXPECT_TRUE(waitFor(marks)) << what << ": " << marks;
    }

    // Sends the window menu's command of the mode at index (modeCommand in LanguageMenu.h).
    void chooseItem(int index)
    {
        const std::string command = "DISPLAY=" + x_.name() + " /usr/lib/wine/wine64 '" + menuCommand + "' " +
                                    std::to_string(0x1800 + 16 * index);
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void press(const char* key)
    {
        giveFocus(x_, window_);
        pressKey(x_, key);
    }

    // Opens the window menu with Alt+Space, goes up from its first entry by `up` items (round
    // to its last ones) and chooses that item with Enter.
    void chooseFromTheMenu(int up)
    {
        giveFocus(x_, window_);
        keyEvent(x_, "Alt_L", true);
        pressKey(x_, "space");
        keyEvent(x_, "Alt_L", false);
        for (int i = 0; i < up; ++i) pressKey(x_, "Up");
        pressKey(x_, "Return");
    }

    void endByKeyE()
    {
        press("e");
        EXPECT_EQ(running_->waitExit(patience), 0);
    }

private:
    const XServer& x_;
    std::unique_ptr<ChildProcess> running_;
    XWindowId window_ = 0;
    std::size_t seen_ = 0;
};

// The window menu's contrast item is checked exactly while the frames are in the contrast
// mode, however the mode changed: the start's choice, the item itself, the key c.
TEST_F(WineLanguageTest, TheWindowMenusContrastItemIsCheckedWhileTheModeIsOn)
{
    forget();
    chooseContrast(true);
    const auto contrast = headlessPicture([](HeadlessBackend&) {});
    chooseContrast(false);
    const auto german = firstFrameIn(Language::de);
    struct Start {
        std::vector<std::string> arguments;
        const std::vector<std::uint32_t>* first;
        const std::vector<std::uint32_t>* toggled;
        const char* marks;
        const char* toggledMarks;
    };
    for (const Start& start : {Start{{}, &german, &contrast, "modes 00", "modes 10"},
                               Start{{"/contrast"}, &contrast, &german, "modes 10", "modes 00"}}) {
        MenuProbeRun probe(*desktop, start.arguments);
        ASSERT_NE(probe.window(), 0u) << probe.errorOutput();
        probe.expect(*start.first, start.marks, "the first frame");
        probe.chooseItem(0);
        probe.expect(*start.toggled, start.toggledMarks, "toggled by the item");
        probe.press("c");
        probe.expect(*start.first, start.marks, "toggled back by the key c");
        probe.endByKeyE();
    }
}

// The window menu's magnifier item, named in the run's language beside the contrast item,
// turns the mode on and off as the key m does and is checked exactly while it is on; the frames
// are the headless ones of the same walk (MagnifierDrag.h). /magnifier starts with it checked.
TEST_F(WineLanguageTest, TheWindowMenusMagnifierItemTurnsTheModeOnAndOffAndIsCheckedWhileOn)
{
    forget();
    const auto german = firstFrameIn(Language::de);
    const auto on = headlessPicture([](HeadlessBackend& b) { b.typeKey("m", 0); });
    chooseMagnifier(false);  // the key m leaves the mode on in this process
    const auto off = headlessPicture(magnifierOnDragOff);
    {
        MenuProbeRun probe(*desktop, {});
        ASSERT_NE(probe.window(), 0u) << probe.errorOutput();
        EXPECT_TRUE(probe.waitFor("item Kontrast / Contrast"));
        EXPECT_TRUE(probe.waitFor("item Lupe"));
        probe.expect(german, "modes 00", "the first frame");
        probe.chooseItem(1);
        probe.expect(on, "modes 01", "on by the item");
        const BenchDragWay inside{"insideTheFocalLength", magnifierDragFrom, magnifierDragTo, nullptr,
                                  magnifierOnThenDrag};
        EXPECT_EQ(benchDragOutcome(desktop->x(), probe.window(), inside, patience), "equal")
            << "the object dragged inside the focal length";
        chooseMagnifier(false);
        probe.chooseItem(1);
        probe.expect(off, "modes 00", "off by the item: the object back where the limits allow");
        probe.press("m");
        EXPECT_TRUE(probe.waitFor("modes 01")) << "on by the key m";
        probe.endByKeyE();
    }
    chooseLanguage(Language::en);
    const auto english = headlessPicture([](HeadlessBackend&) {});
    chooseLanguage(Language::de);
    MenuProbeRun probe(*desktop, {"/magnifier", "/lang", "en"});
    ASSERT_NE(probe.window(), 0u) << probe.errorOutput();
    EXPECT_TRUE(probe.waitFor("item Magnifying glass")) << "named in the run's language";
    probe.expect(english, "modes 01", "chosen with /magnifier");
    probe.endByKeyE();
}

// The window menu opened as a user opens it, Alt+Space: its last item, "Lupe", then the one
// before it, "Kontrast / Contrast", each chosen with the keyboard, turn their modes on.
TEST_F(WineLanguageTest, TheWindowMenuOpenedWithAltSpaceOffersTheModesAsItsLastItems)
{
    forget();
    const auto german = firstFrameIn(Language::de);
    const auto both = headlessPicture([](HeadlessBackend& b) {
        b.typeKey("m", 0);
        b.typeKey("c", 500);
    });
    chooseMagnifier(false);  // the keys leave the modes on in this process
    chooseContrast(false);
    MenuProbeRun probe(*desktop, {});
    ASSERT_NE(probe.window(), 0u) << probe.errorOutput();
    probe.expect(german, "modes 00", "the first frame");
    probe.chooseFromTheMenu(1);
    EXPECT_TRUE(probe.waitFor("modes 01")) << "\"Lupe\", the last item";
    probe.chooseFromTheMenu(2);
    probe.expect(both, "modes 11", "\"Kontrast / Contrast\", the one before it");
    probe.endByKeyE();
}

}  // namespace
