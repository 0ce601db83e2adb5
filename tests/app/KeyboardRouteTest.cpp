// The keyboard route over the panel: the ring's order and wrap-around, presses by Enter and
// Space with the control table's conditions and the pause of a click, a held Space, Escape,
// the ring's pixels, and frames without Tab as the program drew them before it had a ring.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/KeyboardRoute.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "tests/app/AppFixture.h"
#include "tests/support/HeadlessPicture.h"

namespace {

class Route : public StartedProgram {
protected:
    std::vector<std::uint32_t> frame() const { return backend.shown(); }

    // Tabs from a hidden ring until it stands on control.
    void tabTo(PanelControl control)
    {
        ASSERT_EQ(panelFocus.control, noFocus);
        for (PanelControl at : tabOrder) {
            keyPass(std::string(tabKey));
            if (at == control) return;
        }
    }
};

// A fingerprint of a shown picture.
std::uint64_t fingerprint(const std::vector<std::uint32_t>& pixels)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint32_t pixel : pixels) {
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (pixel >> (8 * byte)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// ---- frames without Tab ------------------------------------------------------------------

// The fingerprints of the program before it had a keyboard route: the first frame, then
// after Enter, Space, Escape, "g", Enter, "k" and a click on each of seven controls.
TEST_F(Route, FramesWithoutTabAreTheFramesOfTheProgramWithoutTheRoute)
{
    const std::uint64_t expected[] = {
        0x29ffabef2bdfc928ull, 0x29ffabef2bdfc928ull, 0x29ffabef2bdfc928ull,
        0x29ffabef2bdfc928ull, 0xcee5da449d9feb03ull, 0xcee5da449d9feb03ull,
        0xf82ddf61d226df12ull, 0xa9ac2a3a94a209c7ull, 0xf82ddf61d226df12ull,
        0x971014e5301ff5d3ull, 0xf82ddf61d226df12ull, 0xebed098fc4723e08ull,
        0xf82ddf61d226df12ull, 0x29ffabef2bdfc928ull,
    };
    std::vector<std::vector<std::uint32_t>> frames{frame()};
    for (const char* key : {"\r", " ", "\x1B", "g", "\r", "k"}) {
        keyPass(key);
        frames.push_back(frame());
    }
    for (PanelControl control : {objectLeftButton, objectRightButton, sizeDownButton, sizeUpButton,
                                 focalLeftButton, focalRightButton, startPositionButton}) {
        clickPass(control);
        frames.push_back(frame());
    }
    std::vector<std::uint64_t> seen;
    for (const auto& shown : frames) seen.push_back(fingerprint(shown));
    EXPECT_EQ(seen, std::vector<std::uint64_t>(std::begin(expected), std::end(expected)));
    // Frames that must be alike are compared pixel by pixel, so that a difference says where.
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t j = i + 1; j < frames.size() && j < std::size(expected); ++j)
            if (expected[i] == expected[j])
                EXPECT_EQ(describeDifference(frames[j], frames[i], 800), "equal")
                    << "frame " << j << " against frame " << i;
    EXPECT_EQ(panelFocus.control, noFocus);
}

// ---- order, wrap-around, Escape --------------------------------------------------------------

TEST_F(Route, TabVisitsTheNineControlsLeftToRightAndWrapsToTheFirst)
{
    std::vector<int> visited;
    for (int i = 0; i < panelControlCount + 2; ++i) {
        EXPECT_FALSE(keyPass(std::string(tabKey)));
        visited.push_back(panelFocus.control);
    }
    const std::vector<int> expected{infoButton,        objectLeftButton, objectRightButton,
                                    sizeDownButton,    sizeUpButton,     startPositionButton,
                                    focalLeftButton,   focalRightButton, endButton,
                                    infoButton,        objectLeftButton};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
}

TEST_F(Route, ShiftTabStartsAtTheLastAndGoesBackAroundTheFirst)
{
    std::vector<int> visited;
    for (int i = 0; i < panelControlCount + 1; ++i) {
        keyPass(std::string(backTabKey));
        visited.push_back(panelFocus.control);
    }
    const std::vector<int> expected{endButton,           focalRightButton, focalLeftButton,
                                    startPositionButton, sizeUpButton,     sizeDownButton,
                                    objectRightButton,   objectLeftButton, infoButton,
                                    endButton};
    EXPECT_EQ(visited, expected);
    keyPass(std::string(tabKey));
    EXPECT_EQ(panelFocus.control, infoButton);
}

TEST_F(Route, EscapeHidesTheRingAndTheNextTabStartsAtTheFirstAgain)
{
    const std::vector<std::uint32_t> start = frame();
    tabTo(sizeUpButton);
    EXPECT_NE(frame(), start);
    keyPass(std::string(escapeKey));
    EXPECT_EQ(panelFocus.control, noFocus);
    EXPECT_EQ(frame(), start);
    // Enter and Space with the ring hidden only redraw.
    keyPass(std::string(enterKey));
    keyPass(std::string(spaceKey));
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
    keyPass(std::string(tabKey));
    EXPECT_EQ(panelFocus.control, infoButton);
}

// The keys with a meaning of their own keep it while the ring shows.
TEST_F(Route, LetterKeysKeepTheirMeaningWhileTheRingShows)
{
    tabTo(focalLeftButton);
    keyPass("g");
    keyPass("k");
    keyPass("l");
    EXPECT_EQ(movable(), (Movable{98, 101, 120}));
    EXPECT_EQ(panelFocus.control, focalLeftButton);
    EXPECT_TRUE(keyPass("e"));
}

// ---- presses --------------------------------------------------------------------------------

struct PressCase {
    PanelControl control;
    Movable before;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << "control " << c.control << " from ";
    PrintTo(c.before, os);
}

class Press : public Route, public ::testing::WithParamInterface<PressCase> {};

// Enter and Space press the control under the ring with its click's condition and change,
// and pause like a click pass.
TEST_P(Press, ActsAsAClickOnTheControlDoes)
{
    const PressCase& c = GetParam();
    setBench(c.before);
    clickPass(c.control);
    const Movable clicked = movable();
    const std::string clickedKey = bench.lastKey;

    for (std::string_view key : {enterKey, spaceKey}) {
        resetKeyboardRoute();
        tabTo(c.control);
        setBench(c.before);
        const std::uint64_t start = now();
        EXPECT_FALSE(keyPass(std::string(key)));
        EXPECT_EQ(movable(), clicked) << "key " << int(key[0]);
        EXPECT_EQ(bench.lastKey, clickedKey.empty() ? std::string(key) : clickedKey);
        EXPECT_EQ(now(), start + 150);
        EXPECT_EQ(panelFocus.control, c.control);
    }
}

const PressCase pressCases[] = {
    {objectLeftButton, {100, 100, 120}},    {objectLeftButton, {-540, 100, 120}},
    {objectRightButton, {100, 100, 120}},   {objectRightButton, {276, 100, 120}},
    {sizeDownButton, {100, 100, 120}},      {sizeDownButton, {100, 28, 120}},
    {sizeUpButton, {100, 100, 120}},        {sizeUpButton, {100, 140, 120}},
    {focalLeftButton, {100, 100, 120}},     {focalLeftButton, {100, 100, 66}},
    {focalRightButton, {100, 100, 120}},    {focalRightButton, {100, 100, 180}},
    {focalRightButton, {230, 100, 166}},    {startPositionButton, {-300, 40, 90}},
};

INSTANTIATE_TEST_SUITE_P(Controls, Press, ::testing::ValuesIn(pressCases));

TEST_F(Route, EnterOnEndeEndsTheProcessAtOnce)
{
    tabTo(endButton);
    const std::uint64_t start = now();
    try {
        keyPass(std::string(enterKey));
        FAIL() << "Ende returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0);
    }
    EXPECT_EQ(now(), start);
}

TEST_F(Route, SpaceOnInfoShowsTheCardUntilTheNextKey)
{
    tabTo(infoButton);
    const std::uint64_t start = now();
    backend.typeKey(std::string(spaceKey), start);
    backend.typeKey("g", start + 1000);
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(now(), start + 1000 + 50);  // the card's hold ends, the pause ends on "g"
    EXPECT_EQ(bench.lastKey, "1");
    keyPass("x");  // "g" ended the pause and goes first
    EXPECT_EQ(bench.lastKey, "g");
    EXPECT_EQ(bench.objectHeight, 102);
}

// Auto-repeat of a held Space: the first repeat after 500 ms, then one every 33 ms, released
// at 1500 ms. Once per pause, like a held button, and nothing left over after the release.
TEST_F(Route, HeldSpaceRepeatsOncePerPauseAndStopsWhenLetGo)
{
    tabTo(objectLeftButton);
    const std::uint64_t start = now();
    backend.typeKey(" ", start);
    for (std::uint64_t at = start + 500; at < start + 1500; at += 33) backend.typeRepeat(" ", at);
    std::vector<std::uint64_t> acted;
    while (!backend.scriptDone() || acted.empty() || now() < start + 1700) {
        const int before = bench.objectX;
        passWithMouse(700, 200, noButton);
        if (bench.objectX != before) acted.push_back(now());
        if (backend.scriptDone() && now() >= start + 1700) break;
        if (backend.scriptDone()) backend.setMouse({700, 200, 0, 0, 0}, now() + 50);
    }
    // Presses at 0, 500, 665, 830, 995, 1160, 1325, 1490 (each pause swallows 4 repeats).
    EXPECT_EQ(acted.size(), 8u);
    for (std::size_t i = 1; i < acted.size(); ++i) EXPECT_GE(acted[i] - acted[i - 1], 150u);
    EXPECT_EQ(bench.objectX, 100 - 8 * 4);
    EXPECT_EQ(readKey(), "");
}

TEST_F(Route, AKeyDuringThePauseEndsItAndIsTheNextPassesKey)
{
    tabTo(sizeUpButton);
    const std::uint64_t start = now();
    backend.typeKey(" ", start);
    backend.typeRepeat(" ", start + 20);  // swallowed
    backend.typeKey("g", start + 70);
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(now(), start + 100);
    EXPECT_EQ(bench.objectHeight, 104);
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(bench.lastKey, "g");
    EXPECT_EQ(bench.objectHeight, 106);
}

// Real presses of Enter, however fast, each act: no keyboard repeats before 250 ms, and only
// what the platform marks as a repeat is one. Presses 1 ms apart still count.
TEST_F(Route, FastPressesOfTheSameKeyEachAct)
{
    for (const std::uint64_t apartMs : {125u, 100u, 60u, 1u}) {
        resetBench();
        composeFrame();
        resetKeyboardRoute();
        tabTo(objectLeftButton);
        const std::uint64_t start = now();
        for (int i = 0; i < 10; ++i) backend.typeKey("\r", start + i * apartMs);
        for (int pass = 0; pass < 40; ++pass) passWithMouse(700, 200, noButton);
        EXPECT_EQ(bench.objectX, 100 - 10 * 4) << apartMs << " ms apart";
    }
}

// A held Enter on "Info" shows the card steadily, as a held mouse button does: its repeats
// neither end the card's hold nor pile up behind it.
TEST_F(Route, HeldEnterOnInfoShowsTheCardSteadily)
{
    tabTo(infoButton);
    const std::uint64_t start = now();
    backend.typeKey("\r", start);
    for (std::uint64_t at = start + 500; at < start + 6000; at += 33) backend.typeRepeat("\r", at);
    passWithMouse(700, 200, noButton);
    EXPECT_GE(now(), start + 5000) << "the card's hold ended early";
    int cards = 1;
    while (now() < start + 6000) {
        passWithMouse(700, 200, noButton);
        if (bench.lastKey == "1") ++cards;
    }
    EXPECT_EQ(cards, 2) << "shown at the press and again after its five seconds";
    EXPECT_GE(now(), start + 10000);  // the second card holds its five seconds too
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(readKey(), "") << "repeats left queued behind the card";
}

// The browser's accessible buttons move the focus by their own key strings.
TEST_F(Route, FocusKeysPutTheRingOnTheirControl)
{
    keyPass(focusKeyOf(focalRightButton));
    EXPECT_EQ(panelFocus.control, focalRightButton);
    keyPass(std::string(tabKey));
    EXPECT_EQ(panelFocus.control, endButton);
    keyPass(std::string{'\xFF', static_cast<char>(focusKeyBase + panelControlCount)});
    EXPECT_EQ(panelFocus.control, endButton);
}

// ---- the ring -------------------------------------------------------------------------------

double luminance(std::uint32_t rgb)
{
    auto channel = [](std::uint32_t value) {
        double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF)
           + 0.0722 * channel(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    double la = luminance(a);
    double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool onRing(const RingBox& box, int x, int y)
{
    bool inside = box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
    bool innerPart = box.left + focusRingWidth <= x && x <= box.right - focusRingWidth
                     && box.top + focusRingWidth <= y && y <= box.bottom - focusRingWidth;
    return inside && !innerPart;
}

// Each control's ring: two pixels of black round it, every other pixel as without the ring.
TEST_F(Route, TheRingIsTwoBlackPixelsRoundTheControlAndNothingElse)
{
    const std::vector<std::uint32_t> start = frame();
    for (PanelControl control : tabOrder) {
        keyPass(std::string(tabKey));
        const RingBox box = focusRingBox(control);
        const std::vector<std::uint32_t> shown = frame();
        int ringPixels = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * 800 + x;
                if (onRing(box, x, y)) {
                    ++ringPixels;
                    ASSERT_EQ(shown[at] & 0xFFFFFF, 0u) << control << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(shown[at], start[at]) << control << " at " << x << "," << y;
                }
            }
        }
        const int w = box.right - box.left + 1;
        const int h = box.bottom - box.top + 1;
        EXPECT_EQ(ringPixels, w * h - (w - 4) * (h - 4));
        // Outside the ring lies the bench's grey or a neighbour's bevel; the ring stays clear
        // of the control's face.
        EXPECT_GE(contrast(shown[static_cast<std::size_t>(box.top - 1) * 800 + box.left + 5],
                           shown[static_cast<std::size_t>(box.top) * 800 + box.left + 5]),
                  3.0);
        const std::uint32_t face = shown[static_cast<std::size_t>(box.top + 4) * 800 + box.left + 3];
        EXPECT_GE(contrast(face, 0), 3.0) << control;
    }
}

TEST_F(Route, TheRingStandsOnTheOuterBevelOfButtonsAndRoundTheInfoCircle)
{
    const RingBox ende = focusRingBox(endButton);
    EXPECT_EQ((std::vector<int>{ende.left, ende.top, ende.right, ende.bottom}),
              (std::vector<int>{738, 318, 792, 340}));
    const RingBox info = focusRingBox(infoButton);
    EXPECT_EQ((std::vector<int>{info.left, info.top, info.right, info.bottom}),
              (std::vector<int>{146, 318, 166, 340}));
    // The face of "Ende" as drawn (its most common colour inside the ring) against the ring's
    // black: at least 3 : 1.
    const std::vector<std::uint32_t> shown = frame();
    std::map<std::uint32_t, int> colours;
    for (int y = ende.top + focusRingWidth; y <= ende.bottom - focusRingWidth; ++y)
        for (int x = ende.left + focusRingWidth; x <= ende.right - focusRingWidth; ++x)
            ++colours[shown[static_cast<std::size_t>(y) * 800 + x] & 0xFFFFFF];
    const auto face = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(face->first, 0xFF0000u) << "the face of Ende is not its red";
    EXPECT_GE(contrast(face->first, 0x000000), 3.0);
}

}  // namespace
