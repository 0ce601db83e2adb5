// Measures how the real window fills screens: the share of the screen the picture covers on
// common screens (by the shared fit rule, for the window and for the browser page with its
// fullscreen control, and checked on the real window against the range rule), key to screen
// at the page's size and filling larger windows, and in fullscreen on a 1920 x 1080 screen
// key to screen and the wake-ups while idle.
// Usage: measure_fill OPTIKBANK
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/PictureFit.h"
#include "platform/web/PageLayout.h"
#include "tests/e2e/KeyLatency.h"
#include "tests/e2e/ProcessorUse.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/support/SharpRule.h"

namespace {

// The picture's own size: fits scale from it, and the real window is checked against a headless
// picture of it.
constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{15000};

// Width and height are in device pixels, so a 1024 x 768 page at ratio 2 is entered as 2048 x
// 1536.
struct Screen {
    const char* name;
    int width;
    int height;
    double ratio;  // device pixels per CSS pixel, for the browser's control
};

constexpr Screen screens[] = {
    {"1024 x 768", 1024, 768, 1},      {"1280 x 800", 1280, 800, 1},  {"1366 x 768", 1366, 768, 1},
    {"1920 x 1080", 1920, 1080, 1},    {"2560 x 1440", 2560, 1440, 1}, {"3840 x 2160", 3840, 2160, 1},
    {"iPad 1024 x 768 @2", 2048, 1536, 2},
};

double area(const PictureFit& fit) { return static_cast<double>(fit.width) * fit.height; }

// The largest 4:3 rectangle that fits, in real numbers.
double largestFourByThree(int width, int height)
{
    // Whichever side runs out first sets the width: 1280 x 800 gives min(1280, 1066.67), so about
    // 853333 pixels. It stays unrounded, as an upper bound to compare whole-pixel pictures with.
    double w = std::min<double>(width, height * 4.0 / 3.0);
    return w * w * 3.0 / 4.0;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; for an even count
// this takes the upper of the two middle values, with 40 the 21st smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Follows the picture rather than the window, since a window of another shape has bars beside the
// picture where no key changes anything. A quarter of each side keeps the same part of the picture
// in view at every scale.
WatchedArea cornerOfPicture(int width, int height)
{
    PictureFit fit = fitPicture(width, height, pageW, pageH);
    return {fit.x, fit.y, fit.width / 4, fit.height / 4};
}

void printKeys(const char* where, const std::vector<double>& latencies)
{
    // The text names 40 keys, so callers must pass that many. A key that changed nothing shows up
    // as a maximum of about 2000 ms.
    std::printf("key to screen, %s (40 keys g/k): median %.1f ms, max %.1f ms\n", where,
                median(latencies) * 1000, *std::max_element(latencies.begin(), latencies.end()) * 1000);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OPTIKBANK\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    // The picture before any key, so the window must get no key until the loop over the screens is
    // done.
    const auto first = headlessPicture([](HeadlessBackend&) {});

    std::printf("| screen | window / Windows: picture | of the screen | of the largest 4:3 | browser in fullscreen: picture | of the largest 4:3 | browser page of that size outside fullscreen (control 40 CSS px) | of the largest 4:3 | desktop window checked |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    // As large as the largest entry in screens, so that one window can be resized through all of
    // them.
    XServer big(3840, 2160);
    ChildProcess child(program, big.name());
    XWindowId window = findWindow(big, "optikbank", child.pid(), patience);
    if (!window) return 1;
    giveFocus(big, window);
    for (const Screen& s : screens) {
        PictureFit fit = fitPicture(s.width, s.height, pageW, pageH);
        // CSS pixels become device pixels: 40 and the 6 below stay as they are at ratio 1 and
        // become 80 and 12 at ratio 2.
        int control = static_cast<int>(40 * s.ratio);
        PageLayout page = layoutPage(s.width, s.height, control, static_cast<int>(6 * s.ratio), pageW, pageH, true);
        PageLayout windowed = layoutPage(s.width, s.height, control, static_cast<int>(6 * s.ratio), pageW, pageH);
        double best = largestFourByThree(s.width, s.height);
        placeWindow(big, window, 0, 0, s.width, s.height);
        auto verdict = [&](const std::vector<std::uint32_t>& shown) {
            return checkSharpRule(shown, s.width, s.height, first, pageW, pageH, fit, 0);
        };
        // The window redraws some time after it is resized, so captures are repeated until one
        // passes. The verdict is then taken again for the table, which shows the rule's own answer
        // if none passed in time.
        auto shown = waitForPictureWhere(big, window, s.width, s.height,
                                         [&](const auto& p) { return verdict(p) == "sharp"; }, patience);
        std::printf("| %s | %d x %d at (%d, %d) | %.1f %% | %.1f %% | %d x %d%s | %.1f %% | %d x %d%s | %.1f %% | %s |\n",
                    s.name, fit.width, fit.height, fit.x, fit.y, 100 * area(fit) / (double(s.width) * s.height),
                    100 * area(fit) / best, page.picture.width, page.picture.height,
                    page.controlShown ? "" : " (no control)", 100 * area(page.picture) / best,
                    windowed.picture.width, windowed.picture.height, windowed.controlShown ? "" : " (no control)",
                    100 * area(windowed.picture) / best, verdict(shown).c_str());
    }

    // All three are 4:3, at 1, 1.8 and 3.6 times the page's size.
    for (auto [width, height] : {std::pair{800, 600}, std::pair{1440, 1080}, std::pair{2880, 2160}}) {
        placeWindow(big, window, 0, 0, width, height);
        // Lets the redraw after the resize finish; otherwise it could be taken for the first key's
        // change. The even count of 40 ends each run on k, so the next one can start with g.
        std::this_thread::sleep_for(Millis(500));
        movePointer(big, window, 1, 1);
        std::string where = "window " + std::to_string(width) + " x " + std::to_string(height);
        printKeys(where.c_str(), keyLatencies(big, window, 40, cornerOfPicture(width, height)));
    }
    // The first program ends here, so that it takes no processor time from the fullscreen figures.
    pressKey(big, "e");
    child.waitExit(patience);

    // Fullscreen on a projector's screen, as the user gets there: F11.
    XServer projector(1920, 1080);
    ChildProcess shown(program, projector.name());
    XWindowId full = findWindow(projector, "optikbank", shown.pid(), patience);
    if (!full) return 1;
    giveFocus(projector, full);
    // Must come before F11, or the request could pass unseen.
    watchStateRequests(projector);
    pressKey(projector, "F11");
    // No request in time and a request that yields false both end the run with status 1.
    if (!takeFullscreenRequest(projector, full, {0, 0, pageW, pageH}, patience).value_or(false)) {
        std::fprintf(stderr, "no fullscreen request after F11\n");
        return 1;
    }
    std::this_thread::sleep_for(Millis(1000));
    movePointer(projector, full, 1, 1);
    printKeys("fullscreen 1920 x 1080", keyLatencies(projector, full, 40, cornerOfPicture(1920, 1080)));
    // Keeps the work for the last key out of the idle figures.
    std::this_thread::sleep_for(Millis(1000));
    // The counters run from the process's start, so only the difference between two readings
    // belongs to the idle time. It is divided by the measured time, as a sleep can overrun: 0.05 s
    // of processor time over 10 s would print as 0.500 %.
    ProcessorUse before = processorUse(shown.pid());
    double begin = secondsNow();
    std::this_thread::sleep_for(Millis(10000));
    ProcessorUse after = processorUse(shown.pid());
    double elapsed = secondsNow() - begin;
    std::printf("idle over 10 s in fullscreen 1920 x 1080, focused: %.3f %% of one core, %.1f wake-ups per second; load average %s\n",
                100 * (after.seconds - before.seconds) / elapsed, (after.runs - before.runs) / elapsed,
                loadAverage().c_str());
    pressKey(projector, "e");
    shown.waitExit(patience);
    return 0;
}
