// Measures key to new pixels in large windows on a machine without a graphics card, against
// the floor of a bare SDL2 window that presents a texture of the window's size at each key
// (benchmarks/sdl_key_floor.cpp): at 1440 x 1080 and 2880 x 2160, on SDL's default renderer
// (OpenGL on Xvfb's software rasterizer) and on SDL's software renderer. Each repeat measures
// the floor and then each program, one after the other on the same server, so that every
// ratio is taken in one run.
// Usage: measure_large_window SDL_KEY_FLOOR OPTIKBANK [OPTIKBANK...] [--repeats N] [--keys N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/PictureFit.h"
#include "tests/e2e/KeyLatency.h"
#include "tests/e2e/XSession.h"

namespace {

constexpr Millis patience{15000};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median key to pixels, in seconds, of the program's window at width x height, watching the
// top left quarter of where the picture is.
double keyToPixels(const XServer& x, const std::string& path, const std::string& title, const char* renderer,
                   int width, int height, int keys)
{
    ChildSettings settings;
    if (*renderer) settings.environment.push_back({"SDL_RENDER_DRIVER", std::string(renderer)});
    ChildProcess child(path, x.name(), settings);
    XWindowId window = findWindow(x, title, child.pid(), patience);
    if (!window) {
        std::fprintf(stderr, "%s showed no window: %s\n", path.c_str(), child.errorOutput().c_str());
        std::exit(1);
    }
    placeWindow(x, window, 0, 0, width, height);
    std::this_thread::sleep_for(Millis(500));
    giveFocus(x, window);
    movePointer(x, window, 1, 1);
    PictureFit fit = fitPicture(width, height, 800, 600);
    double result = median(keyLatencies(x, window, keys, {fit.x, fit.y, fit.width / 4, fit.height / 4}));
    child.terminate();
    child.waitExit(patience);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> programs;
    int repeats = 5;
    int keys = 21;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--repeats" && i + 1 < argc) repeats = std::max(1, std::atoi(argv[++i]));
        else if (argument == "--keys" && i + 1 < argc) keys = std::max(1, std::atoi(argv[++i]));
        else programs.push_back(argument);
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: %s SDL_KEY_FLOOR OPTIKBANK [OPTIKBANK...] [--repeats N] [--keys N]\n", argv[0]);
        return 2;
    }
    XServer x(2880, 2160);
    std::printf("key to new pixels, median of %d keys per repeat, in ms; ratio = program / floor of the same repeat\n",
                keys);
    for (const char* renderer : {"", "software"}) {
        for (auto [width, height] : {std::pair{1440, 1080}, std::pair{2880, 2160}}) {
            std::vector<std::vector<double>> ratios(programs.size());
            for (int r = 0; r < repeats; ++r) {
                double floor = keyToPixels(x, programs[0], "sdl_key_floor", renderer, width, height, keys);
                std::printf("%-8s %4d x %4d repeat %d: floor %.1f", *renderer ? renderer : "default", width, height,
                            r + 1, floor * 1000);
                for (std::size_t p = 1; p < programs.size(); ++p) {
                    double program = keyToPixels(x, programs[p], "optikbank", renderer, width, height, keys);
                    ratios[p].push_back(program / floor);
                    std::printf(" | %s %.1f (%.2f x)", programs[p].c_str(), program * 1000, program / floor);
                }
                std::printf("\n");
                std::fflush(stdout);
            }
            for (std::size_t p = 1; p < programs.size(); ++p)
                std::printf("%-8s %4d x %4d %s: ratio median %.2f, range %.2f .. %.2f\n",
                            *renderer ? renderer : "default", width, height, programs[p].c_str(),
                            median(ratios[p]), *std::min_element(ratios[p].begin(), ratios[p].end()),
                            *std::max_element(ratios[p].begin(), ratios[p].end()));
        }
    }
    return 0;
}
