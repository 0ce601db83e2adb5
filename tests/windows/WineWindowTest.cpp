// End to end under Wine: the Windows program of dist/ on a private X server, driven by real X
// input. What its window shows is read back from the X server and compared, pixel for pixel,
// with what the same program shows on the headless backend after the same input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BenchState.h"
#include "app/Frame.h"
#include "platform/headless/HeadlessBackend.h"
#include "surface/Surface.h"
#include "tests/e2e/XSession.h"
#include "tests/windows/WineSession.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
// Generous: Wine's first program on a new wineserver starts Wine's own services first.
constexpr Millis patience{30000};
const std::string program = OPTIK_WINDOWS_DIST "/optikbank.exe";

struct Point {
    int x;
    int y;
};
constexpr Point objectRight{209, 330};  // the object's "->" button
constexpr Point endButtonCentre{765, 330};

using Script = std::function<void(HeadlessBackend&)>;

// The picture (0x00RRGGBB) that the program shows on the headless backend once the script
// has played out and the program only polls.
std::vector<std::uint32_t> headlessPicture(const Script& script)
{
    HeadlessBackend backend;
    script(backend);
    backend.setStallLimit(100);
    bench = BenchState{};
    attachBackend(&backend);
    setProgramName(program);
    try {
        runProgram();
    } catch (const HeadlessStalled&) {
    } catch (const ProcessEnded&) {
    }
    attachBackend(nullptr);
    std::vector<std::uint32_t> picture = backend.shown();
    for (std::uint32_t& pixel : picture) pixel &= 0xFFFFFF;
    return picture;
}

void clickAt(HeadlessBackend& backend, Point at, std::uint64_t ms)
{
    backend.setMouse({at.x, at.y, 0, 1, 0}, ms);
    backend.setMouse({at.x, at.y, 0, 0, 0}, ms + 1);
}

std::string describeDifference(const std::vector<std::uint32_t>& shown,
                               const std::vector<std::uint32_t>& expected, int width)
{
    if (shown.size() != expected.size()) return "the window could not be read";
    std::size_t differing = 0;
    std::size_t first = shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == expected[i]) continue;
        ++differing;
        if (first == shown.size()) first = i;
    }
    if (differing == 0) return "equal";
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%zu, %zu): %06X instead of %06X",
                  differing, first % width, first / width, shown[first], expected[first]);
    return text;
}

// The page at twice its size: every page pixel a 2 x 2 square.
std::vector<std::uint32_t> doubled(const std::vector<std::uint32_t>& page)
{
    std::vector<std::uint32_t> field(static_cast<std::size_t>(4) * pageW * pageH);
    for (int y = 0; y < 2 * pageH; ++y)
        for (int x = 0; x < 2 * pageW; ++x)
            field[static_cast<std::size_t>(y) * 2 * pageW + x] =
                page[static_cast<std::size_t>(y / 2) * pageW + x / 2];
    return field;
}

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
    expectPicture(doubled(*firstFrame), "at twice the size", 2 * pageW, 2 * pageH);
    click({2 * objectRight.x + 1, 2 * objectRight.y + 1});
    auto afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
    expectPicture(doubled(afterClick), "after a click on the doubled button", 2 * pageW, 2 * pageH);
}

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
    auto expected = factor == 2 ? doubled(first) : first;
    auto shown = waitForPicture(desktop->x(), window, factor * pageW, factor * pageH, expected, patience);
    EXPECT_EQ(describeDifference(shown, expected, factor * pageW), "equal");
    EXPECT_EQ(windowSize(desktop->x(), window).width, factor * pageW);
    EXPECT_EQ(windowSize(desktop->x(), window).height, factor * pageH);
}

INSTANTIATE_TEST_SUITE_P(Scaling, WineScalingTest, ::testing::Values(192, 144));

}  // namespace
