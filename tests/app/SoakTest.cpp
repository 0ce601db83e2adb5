// Randomised soak of the interaction loop: many passes of random keys (every byte, special
// keys, the close key) and random mouse states (the panel's button edges among them), with
// the bench invariants and the confinement of every fill to its figure checked after each
// pass. Deterministic: a fixed seed, unless OPTIK_SOAK_SEED names another one. The number of
// passes comes from OPTIK_SOAK_PASSES, by default OPTIK_SOAK_DEFAULT_PASSES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "tests/app/AppFixture.h"
#include "tests/support/BenchInvariants.h"

#ifndef OPTIK_SOAK_DEFAULT_PASSES
#define OPTIK_SOAK_DEFAULT_PASSES 100000
#endif

namespace {

long fromEnvironment(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Random input for one pass, in gestures as a user makes them: a mouse state (a button held
// on one spot, or released) and a key held down both last for a random run of passes, so
// that the bench wanders to its limits between the rarer resets, ends and info cards.
class InputSource {
public:
    explicit InputSource(unsigned seed) : random_(seed) {}

    // Empty: no key this pass.
    std::string key()
    {
        if (keyRun_ == 0) {
            heldKey_ = newKey();
            keyRun_ = runLength();
        }
        --keyRun_;
        return pick(4) == 0 ? std::string{} : heldKey_;
    }

    MouseState mouse()
    {
        if (mouseRun_ == 0) {
            PanelControl target = control();
            heldMouse_ = newMouse(target);
            // Ende and the info card end the process or hold for seconds: one pass each.
            mouseRun_ = target == endButton || target == infoButton ? 1 : runLength();
        }
        --mouseRun_;
        return heldMouse_;
    }

private:
    std::string newKey()
    {
        const int kind = pick(100);
        if (kind < 30) return {};
        if (kind < 70) return std::string(1, "rlgk"[pick(4)]);
        if (kind < 73) return "e";
        if (kind < 76) return "\xFF" "k";
        if (kind < 88) return std::string(1, static_cast<char>(pick(256)));
        return std::string{'\xFF', static_cast<char>(pick(256))};
    }

    MouseState newMouse(PanelControl target)
    {
        static constexpr int masks[] = {1, 1, 1, 1, 1, 1, 0, 0, -1, 2, 3, 4, 5, 6, 7};
        const int buttons = masks[pick(std::size(masks))];
        if (pick(10) < 2) return {pick(800), pick(600), 0, buttons, 0};
        const PanelButton& b = bench.panel[target];
        const int xs[] = {b.left, b.left + 1, b.left + b.width / 2, b.left + b.width - 1,
                          b.left + b.width};
        const int ys[] = {bench.panelY, bench.panelY + 1, bench.panelY + 10, bench.panelY + 19,
                          bench.panelY + 20};
        return {xs[pick(5)], ys[pick(5)], 0, buttons, 0};
    }

    // The movement controls weigh most.
    PanelControl control()
    {
        const int n = pick(1000);
        if (n < 5) return endButton;
        if (n < 20) return startPositionButton;
        if (n < 30) return infoButton;
        static constexpr PanelControl moving[] = {objectLeftButton, objectRightButton,
                                                  sizeDownButton,   sizeUpButton,
                                                  focalLeftButton,  focalRightButton};
        return moving[pick(std::size(moving))];
    }

    // Mostly short runs, some long enough to cross the whole range of a control.
    int runLength() { return 1 + (pick(4) == 0 ? pick(300) : pick(8)); }
    int pick(std::size_t n) { return static_cast<int>(random_() % n); }

    std::mt19937 random_;
    std::string heldKey_;
    int keyRun_ = 0;
    MouseState heldMouse_{};
    int mouseRun_ = 0;
};

using Soak = StartedProgram;

TEST_F(Soak, RandomInputKeepsTheBenchInsideItsLimits)
{
    const long passes = fromEnvironment("OPTIK_SOAK_PASSES", OPTIK_SOAK_DEFAULT_PASSES);
    const auto seed = static_cast<unsigned>(fromEnvironment("OPTIK_SOAK_SEED", 20261215));
    InputSource input(seed);
    long frames = 0, ends = 0;
    int lowestX = bench.objectX, highestX = lowestX;
    int lowestG = bench.objectHeight, highestG = lowestG;
    int lowestF = bench.focalLength, highestF = lowestF;

    for (long pass = 0; pass < passes; ++pass) {
        const std::string key = input.key();
        if (!key.empty()) backend.typeKey(key, now());
        backend.setMouse(input.mouse(), now());
        const Movable before = movable();
        const int presents = backend.presentCount();
        try {
            runLoopPass();
        } catch (const ProcessEnded& ended) {
            // "Ende": the process would end here; the soak goes on from a fresh start.
            ASSERT_EQ(ended.code, 0);
            ++ends;
            startProgram();
            continue;
        }
        const bool framed = !bench.lastKey.empty();
        ASSERT_EQ(backend.presentCount() > presents, framed) << "pass " << pass;
        if (!framed) {
            ASSERT_EQ(movable(), before) << "changed without a frame, pass " << pass;
            continue;
        }
        ++frames;
        const std::string broken = brokenInvariant();
        ASSERT_EQ(broken, "") << "pass " << pass << ", now " << testing::PrintToString(movable());
        const std::string escaped = escapedFill();
        ASSERT_EQ(escaped, "") << "pass " << pass << ", " << testing::PrintToString(movable())
                               << ", B " << bench.imageHeight << ", b " << bench.imageDistance;
        lowestX = std::min(lowestX, bench.objectX);
        highestX = std::max(highestX, bench.objectX);
        lowestG = std::min(lowestG, bench.objectHeight);
        highestG = std::max(highestG, bench.objectHeight);
        lowestF = std::min(lowestF, bench.focalLength);
        highestF = std::max(highestF, bench.focalLength);
    }
    std::cout << "soak: " << passes << " passes, seed " << seed << ", " << frames << " frames, "
              << ends << " ends by Ende; reached X " << lowestX << ".." << highestX << ", G "
              << lowestG << ".." << highestG << ", f " << lowestF << ".." << highestF << "\n";
}

// Small figures are where fill seeds come closest to their outlines: every object position
// at the shortest focal length, for the smallest heights (the key "k" reaches them). Set
// OPTIK_SWEEP_ALL_FOCAL=1 to sweep every focal length.
TEST_F(Soak, SmallFiguresKeepTheirFillsAtEveryPosition)
{
    const bool allFocal = fromEnvironment("OPTIK_SWEEP_ALL_FOCAL", 0) != 0;
    const int highestG = allFocal ? 24 : 12;
    for (int f = 66; f <= (allFocal ? 180 : 66); f += 2) {
        for (int g = 0; g <= highestG; ++g) {
            for (int x = -542; x <= bench.lensX - f - 2; x += 2) {
                setBench({x, g, f});
                const std::string escaped = escapedFill();
                ASSERT_EQ(escaped, "") << testing::PrintToString(movable()) << ", B "
                                       << bench.imageHeight << ", b " << bench.imageDistance;
            }
        }
    }
}

}  // namespace
