// Writes what the program shows on the headless backend as a binary PPM (800 x 600), after
// dragging the object's tip to a given height and then the object to a given object distance
// with the pointer, as a user would:
//
//     bench_picture [--magnifier] [--lang xx] [--object-height PX] [--object-distance PX] OUTPUT.ppm
//
// For pictures of the bench in the documentation (tools/magnifier-pictures.sh).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/HeadlessPicture.h"
#include "texts/Language.h"

int main(int argc, char** argv)
{
    bool magnifier = false;
    int distance = 0;
    int height = 0;
    std::string output;
    for (int at = 1; at < argc; ++at) {
        const std::string_view word = argv[at];
        if (word == "--magnifier") magnifier = true;
        else if (word == "--lang" && at + 1 < argc) {
            const auto language = languageForCode(argv[++at]);
            if (!language) return 2;
            chooseLanguage(*language);
        } else if (word == "--object-distance" && at + 1 < argc)
            distance = std::atoi(argv[++at]);
        else if (word == "--object-height" && at + 1 < argc)
            height = std::atoi(argv[++at]);
        else output = word;
    }
    if (output.empty()) {
        std::fprintf(stderr, "usage: bench_picture [--magnifier] [--lang xx] [--object-height PX] "
                             "[--object-distance PX] OUTPUT.ppm\n");
        return 2;
    }

    // The start position: the object 100 px high at x 100 on the axis at y 140, the lens at
    // x 400. The mode is chosen by its key; each press goes down on the figure (the tip, then
    // the foot below the axis) and moves in steps of at most 10 px.
    const std::vector<std::uint32_t> shown = headlessPicture([&](HeadlessBackend& backend) {
        constexpr int startX = 100, startHeight = 100, lensX = 400, axisY = 140, footY = 150;
        std::uint64_t ms = 200;
        if (magnifier) backend.typeKey("m", ms);
        // A pass reads the keys and then the mouse, and each read that finds nothing due moves
        // the clock on to the next event: every state is scripted twice, so that the second
        // read of a pass takes only the copy.
        const auto state = [&](int x, int y, int buttons) {
            backend.setMouse({x, y, 0, buttons, 0}, ms += 200);
            backend.moveMouse(x, y, ms += 200);
        };
        const auto drag = [&](int x, int y, int toX, int toY) {
            state(x, y, 1);
            while (x != toX || y != toY) {
                x += std::clamp(toX - x, -10, 10);
                y += std::clamp(toY - y, -10, 10);
                backend.moveMouse(x, y, ms += 200);
                backend.moveMouse(x, y, ms += 200);
            }
            state(x, y, 0);
        };
        if (height > 0) drag(startX, axisY - startHeight, startX, axisY - height);
        if (distance > 0) drag(startX, footY, lensX - distance, footY);
    });

    if (shown.size() != 800u * 600u) return 1;
    std::FILE* file = std::fopen(output.c_str(), "wb");
    if (!file) return 1;
    std::fprintf(file, "P6\n800 600\n255\n");
    for (std::uint32_t pixel : shown) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
