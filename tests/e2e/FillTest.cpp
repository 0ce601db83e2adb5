// End to end: the real window filling a large window and the whole screen. What it shows is
// read back from the X server and held to the sharp scaling rule against the headless frame,
// the picture's place against the shared fit, and a click on a scaled button mapped back.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"
#include "tests/e2e/EdgeClicks.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/support/SharpRule.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr int screenW = 1920;
constexpr int screenH = 1080;
constexpr Millis patience{15000};
constexpr Point objectRight{209, 330};  // the object's "->" button
constexpr Point objectRightClickable{200, 321};  // its top left clickable page pixel
constexpr std::uint32_t letterbox = 0x000000;

class FillTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(screenW, screenH); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!firstFrame) {
            firstFrame = headlessPicture([](HeadlessBackend&) {});
            afterClick = headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); });
        }
        program = std::make_unique<ChildProcess>(OPTIK_PROGRAM, server->name());
        window = findWindow(*server, "optikbank", program->pid(), patience);
        ASSERT_NE(window, 0u) << "no window titled optikbank appeared; stderr: " << program->errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        waitForPicture(*server, window, pageW, pageH, *firstFrame, patience);
        giveFocus(*server, window);
    }

    // The window at width x height shows `page` filled and sharp; the last capture's verdict.
    std::string sharpAt(int width, int height, const std::vector<std::uint32_t>& page)
    {
        PictureFit fit = fitPicture(width, height, pageW, pageH);
        auto verdict = [&](const std::vector<std::uint32_t>& shown) {
            return checkSharpRule(shown, width, height, page, pageW, pageH, fit, letterbox);
        };
        auto shown = waitForPictureWhere(*server, window, width, height,
                                         [&](const auto& s) { return verdict(s) == "sharp"; }, patience);
        return verdict(shown);
    }

    // Clicks the top left output pixel of the page's "->" button, the first whose centre lies
    // on its clickable columns and rows: a mapping one output pixel off to the left or above
    // misses the button. Expects the picture after one click on it.
    void clickObjectRight(int width, int height)
    {
        PictureFit fit = fitPicture(width, height, pageW, pageH);
        // The first output pixel along an axis whose centre lies on page pixel p or after it.
        auto firstOn = [](int start, int length, int pageLength, int p) {
            int o = start;
            while (static_cast<int>((o + 0.5 - start) * pageLength / length) < p) ++o;
            return o;
        };
        int x = firstOn(fit.x, fit.width, pageW, objectRightClickable.x);
        int y = firstOn(fit.y, fit.height, pageH, objectRightClickable.y);
        int px = -1;
        int py = -1;
        ASSERT_TRUE(pagePointOf(fit, pageW, pageH, x, y, px, py));
        ASSERT_EQ(px, objectRightClickable.x);
        ASSERT_EQ(py, objectRightClickable.y);
        ASSERT_TRUE(pagePointOf(fit, pageW, pageH, x - 1, y - 1, px, py));
        ASSERT_EQ(px, objectRightClickable.x - 1) << "the pixel to the left is off the button";
        ASSERT_EQ(py, objectRightClickable.y - 1) << "the pixel above is off the button";
        movePointer(*server, window, x, y);
        clickButton(*server, 1);
        EXPECT_EQ(sharpAt(width, height, *afterClick), "sharp") << "after the click at " << width << "x" << height;
    }

    static inline std::unique_ptr<XServer> server;
    static inline std::optional<std::vector<std::uint32_t>> firstFrame;
    static inline std::optional<std::vector<std::uint32_t>> afterClick;
    std::unique_ptr<ChildProcess> program;
    XWindowId window = 0;
};

struct WindowCase {
    int width;
    int height;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class FillWindow : public FillTest, public ::testing::WithParamInterface<WindowCase> {};

// A projector's 1920 x 1080 (1.8 x) and a school laptop's 1366 x 768 (1.28 x).
TEST_P(FillWindow, FillsSharplyAndMapsAClickBack)
{
    const WindowCase c = GetParam();
    placeWindow(*server, window, 0, 0, c.width, c.height);
    EXPECT_EQ(sharpAt(c.width, c.height, *firstFrame), "sharp");
    clickObjectRight(c.width, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FillWindow,
                         ::testing::Values(WindowCase{1920, 1080}, WindowCase{1366, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Clicks at the buttons' edges at 1.28 x and 1.35 x: each presses the page pixel under the
// centre of the pixel the pointer stands on (EdgeClicks.h).
class EdgeClicksAt : public FillTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(EdgeClicksAt, PressWhatIsUnderThePixelsCentre)
{
    const WindowCase c = GetParam();
    placeWindow(*server, window, 0, 0, c.width, c.height);
    ASSERT_EQ(sharpAt(c.width, c.height, *firstFrame), "sharp");
    EdgeClickOutcome outcome = playEdgeClicks(*server, window, c.width, c.height, patience);
    std::cout << c.width << "x" << c.height << ": " << outcome.tried - outcome.wrong.size() << " of "
              << outcome.tried << " edge clicks right\n";
    EXPECT_GE(outcome.tried, 3);
    for (const std::string& wrong : outcome.wrong) ADD_FAILURE() << wrong;
}

INSTANTIATE_TEST_SUITE_P(Scales, EdgeClicksAt,
                         ::testing::Values(WindowCase{1024, 768}, WindowCase{1080, 810}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// F11 asks the desktop for fullscreen, the picture fills the screen sharply and takes clicks;
// Escape asks to leave, and the window shows the page 1:1 again.
TEST_F(FillTest, F11GoesFullscreenAndEscapeLeaves)
{
    watchStateRequests(*server);
    pressKey(*server, "F11");
    std::optional<bool> entered = takeFullscreenRequest(*server, window, {0, 0, pageW, pageH}, patience);
    ASSERT_TRUE(entered.has_value()) << "no fullscreen request after F11";
    EXPECT_TRUE(*entered);
    EXPECT_EQ(windowSize(*server, window).width, screenW);
    EXPECT_EQ(sharpAt(screenW, screenH, *firstFrame), "sharp") << "in fullscreen";
    clickObjectRight(screenW, screenH);

    watchStateRequests(*server);
    pressKey(*server, "Escape");
    std::optional<bool> left = takeFullscreenRequest(*server, window, {0, 0, pageW, pageH}, patience);
    ASSERT_TRUE(left.has_value()) << "no request to leave fullscreen after Escape";
    EXPECT_FALSE(*left);
    auto shown = waitForPicture(*server, window, pageW, pageH, *afterClick, patience);
    EXPECT_EQ(describeDifference(shown, *afterClick, pageW), "equal") << "back at 1:1";
}


// Where no window manager grants fullscreen (none runs, or it refuses), F11 changes nothing
// that the window shows: the picture keeps following the window's real size, and Escape and
// F11 leave it as it was. The keys after each step tell by their picture that the program
// still draws for the window it has, not for the screen it asked for.
struct UngrantedCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const UngrantedCase& c, std::ostream* out) { *out << c.name; }

class UngrantedFullscreen : public FillTest, public ::testing::WithParamInterface<UngrantedCase> {};

TEST_P(UngrantedFullscreen, LeavesThePictureFollowingTheWindow)
{
    const UngrantedCase c = GetParam();
    placeWindow(*server, window, 0, 0, c.width, c.height);
    ASSERT_EQ(sharpAt(c.width, c.height, *firstFrame), "sharp") << "before F11";
    struct Step {
        const char* key;
        const char* what;
    };
    const Step steps[] = {{"F11", "after F11"}, {"Escape", "after Escape"}, {"F11", "after F11 again"},
                          {"F11", "after F11 a third time"}};
    std::string typed;
    for (const Step& step : steps) {
        pressKey(*server, step.key);
        typed += "g";
        pressKey(*server, "g");
        auto expected = headlessPicture([&typed](HeadlessBackend& b) {
            for (std::size_t i = 0; i < typed.size(); ++i) b.typeKey("g", i * 100);
        });
        EXPECT_EQ(windowSize(*server, window).width, c.width) << step.what;
        EXPECT_EQ(windowSize(*server, window).height, c.height) << step.what;
        EXPECT_EQ(sharpAt(c.width, c.height, expected), "sharp") << step.what;
    }
    // The pointer maps by the window's real size too.
    PictureFit fit = fitPicture(c.width, c.height, pageW, pageH);
    movePointer(*server, window, fit.x + (2 * objectRight.x + 1) * fit.width / (2 * pageW),
                fit.y + (2 * objectRight.y + 1) * fit.height / (2 * pageH));
    clickButton(*server, 1);
    auto clicked = headlessPicture([&typed](HeadlessBackend& b) {
        for (std::size_t i = 0; i < typed.size(); ++i) b.typeKey("g", i * 100);
        clickAt(b, objectRight, 1000);
    });
    EXPECT_EQ(sharpAt(c.width, c.height, clicked), "sharp") << "after a click on \"->\"";
}

INSTANTIATE_TEST_SUITE_P(NoWindowManager, UngrantedFullscreen,
                         ::testing::Values(UngrantedCase{"AtThePageSize", pageW, pageH},
                                           UngrantedCase{"Enlarged", 1366, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
