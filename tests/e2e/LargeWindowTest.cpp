// End to end: the real window filling large windows, on both ways a machine without a
// graphics card draws (OpenGL on a software rasterizer, as Xvfb has, and SDL's software
// renderer), held to the sharp scaling rule against the headless frame up to 5760 x 4320.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/common/PictureFit.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/support/SharpRule.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{30000};

struct LargeCase {
    const char* renderer;  // SDL_RENDER_DRIVER; empty: SDL's choice
    int width;
    int height;
};

void PrintTo(const LargeCase& c, std::ostream* out)
{
    *out << (*c.renderer ? c.renderer : "default") << " " << c.width << "x" << c.height;
}

class LargeWindow : public ::testing::TestWithParam<LargeCase> {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(5760, 4320); }
    static void TearDownTestSuite() { server.reset(); }

    static inline std::unique_ptr<XServer> server;
};

TEST_P(LargeWindow, FillsSharply)
{
    const LargeCase c = GetParam();
    static const auto firstFrame = headlessPicture([](HeadlessBackend&) {});
    ChildSettings settings;
    if (*c.renderer) settings.environment.push_back({"SDL_RENDER_DRIVER", std::string(c.renderer)});
    ChildProcess program(OPTIK_PROGRAM, server->name(), settings);
    XWindowId window = findWindow(*server, "optikbank", program.pid(), patience);
    ASSERT_NE(window, 0u) << "no window; stderr: " << program.errorOutput();
    waitForPicture(*server, window, pageW, pageH, firstFrame, patience);
    placeWindow(*server, window, 0, 0, c.width, c.height);
    PictureFit fit = fitPicture(c.width, c.height, pageW, pageH);
    auto verdict = [&](const std::vector<std::uint32_t>& shown) {
        return checkSharpRule(shown, c.width, c.height, firstFrame, pageW, pageH, fit, 0);
    };
    // The right size first, so that the rule is checked once on the picture that counts.
    auto shown = waitForPictureWhere(*server, window, c.width, c.height,
                                     [&](const auto& s) { return verdict(s) == "sharp"; }, patience);
    EXPECT_EQ(verdict(shown), "sharp");
}

// Between whole multiples at a laptop's, a 4K screen's and an 8K-class screen's size, and
// one pixel past a whole multiple.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeWindow,
                         ::testing::Values(LargeCase{"", 1366, 768}, LargeCase{"", 2880, 2160},
                                           LargeCase{"", 5760, 4320}, LargeCase{"software", 1366, 768},
                                           LargeCase{"software", 2880, 2160}, LargeCase{"software", 1601, 1201},
                                           LargeCase{"software", 5760, 4320}),
                         [](const auto& info) {
                             return std::string(*info.param.renderer ? info.param.renderer : "default") + "_"
                                    + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
