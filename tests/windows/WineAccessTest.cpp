// End to end under Wine: the Windows program as a screen reader meets it through UI
// Automation. Another process reads the tree (types, names with their umlauts and ß, focusable,
// enabled, the live status); the program's self-test invokes each button through its provider,
// and each press must act as the keyboard's press of that control does on the headless
// backend, to the pixel, while a control at its limit refuses. What Wine cannot show (events,
// rectangles, a real screen reader) is in the README's manual checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AccessibleModel.h"
#include "app/KeyboardRoute.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/windows/WineSession.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{30000};
const std::string program = OPTIK_WINDOWS_DIST "/optikbank.exe";
const std::string reader = OPTIK_WINDOWS_BUILD "/tests/windows/optik_uia_tree.exe";

std::string outputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk;
        while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), got);
        pclose(pipe);
    }
    return output;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A text of the model as one line, as the tree names it.
std::string flowing(std::string lines)
{
    for (char& c : lines)
        if (c == '\n') c = ' ';
    while (!lines.empty() && lines.back() == ' ') lines.pop_back();
    return lines;
}

// The keyboard's presses of the first `count` controls in the panel's order: Tab onto each,
// then Enter, far enough apart for the info card's hold.
Script keyboardPresses(int count)
{
    return [count](HeadlessBackend& backend) {
        for (int i = 0; i < count; ++i) {
            const std::uint64_t at = 2000 + 7000 * static_cast<std::uint64_t>(i);
            backend.typeKey(std::string(tabKey), at);
            backend.typeKey(std::string(enterKey), at + 200);
        }
    };
}

class WineAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = std::make_unique<WineDesktop>(); }
    static void TearDownTestSuite() { desktop.reset(); }

    static const XServer& x() { return desktop->x(); }

    // Starts the program in an 800 x 600 window and waits for its first frame, unless the
    // self-test may have acted on it already.
    void start(bool firstFrame = true)
    {
        ASSERT_EQ(std::system(("test -f '" + program + "' && test -f '" + reader + "'").c_str()), 0)
            << "build them with  cmake --workflow --preset windows";
        running = startUnderWine(*desktop, program);
        window = findWindow(x(), "optikbank", running->pid(), patience);
        ASSERT_NE(window, 0u) << "no window; stderr: " << running->errorOutput();
        placeWindow(x(), window, 0, 0, pageW, pageH);
        if (!firstFrame) return;
        const auto first = headlessPicture([](HeadlessBackend&) {});
        auto shown = waitForPicture(x(), window, pageW, pageH, first, patience);
        ASSERT_EQ(describeDifference(shown, first, pageW), "equal") << "first frame";
    }

    static inline std::unique_ptr<WineDesktop> desktop;
    std::unique_ptr<ChildProcess> running;
    XWindowId window = 0;
};

}  // namespace

TEST_F(WineAccessTest, AnotherProcessReadsTheTreeInThePanelsOrder)
{
    start();
    std::string scene;
    const std::string values = [&scene] {
        headlessPicture([](HeadlessBackend&) {});
        scene = accessibleText(AccessibleText::scene);
        return readAccessibleStatus().text;
    }();
    std::vector<std::string> expected = {"text\t" + flowing(accessibleText(AccessibleText::heading)) + "\t"};
    for (const char* name : {"Info", "Gegenstand nach links", "Gegenstand nach rechts", "Gegenstand kleiner",
                             "Gegenstand gr\xC3\xB6\xC3\x9F" "er", "Startposition", "Brennweite kleiner",
                             "Brennweite gr\xC3\xB6\xC3\x9F" "er", "Ende"})
        expected.push_back(std::string("button\t") + name + "\tfocusable enabled");
    expected.push_back("text\t" + values + "\tlive=polite");
    expected.push_back("text\t" + flowing(accessibleText(AccessibleText::worksheet)) + "\t");
    expected.push_back("text\t" + flowing(accessibleText(AccessibleText::infoCard)) + "\t");
    expected.push_back("text\t" + flowing(scene) + "\t");
    // The three values as sliders, as they are said. (Wine's client gives no RangeValue
    // property: their numbers are read on real Windows, README.)
    for (const char* range : {"Gegenstandsweite g\tenabled status=75 mm",
                              "Gegenstandsgr\xC3\xB6\xC3\x9F" "e G\tenabled status=25 mm",
                              "Brennweite f\tenabled status=30 mm"})
        expected.push_back(std::string("slider\t") + range);

    // The values are there once the program has settled after its first frame.
    std::vector<std::string> tree;
    for (int tries = 0; tries < 50 && tree != expected; ++tries) {
        if (tries) std::this_thread::sleep_for(Millis(200));
        tree = linesOf(outputOf("DISPLAY=" + x().name() + " /usr/lib/wine/wine64 '" + reader + "' 2>&1"));
    }
    EXPECT_EQ(tree, expected);
    giveFocus(x(), window);
    pressKey(x(), "e");
    EXPECT_EQ(running->waitExit(patience), 0);
}

TEST_F(WineAccessTest, EachButtonsInvokeActsAsTheKeyboardsPressAndAControlAtItsLimitRefuses)
{
    const std::string report = "/tmp/optik-uia-self-test-" + std::to_string(getpid()) + ".txt";
    std::remove(report.c_str());
    std::remove((report + ".go").c_str());
    setenv("OPTIK_UIA_SELF_TEST", ("Z:" + report).c_str(), 1);  // Wine's Z: is the root folder
    start(false);
    unsetenv("OPTIK_UIA_SELF_TEST");
    if (HasFatalFailure()) return;

    const std::vector<std::string> names = {"Info", "Gegenstand nach links", "Gegenstand nach rechts",
                                            "Gegenstand kleiner", "Gegenstand gr\xC3\xB6\xC3\x9F" "er",
                                            "Startposition", "Brennweite kleiner",
                                            "Brennweite gr\xC3\xB6\xC3\x9F" "er"};
    std::vector<std::string> expected = {"answered"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        headlessPicture(keyboardPresses(static_cast<int>(i) + 1));
        expected.push_back("pressed " + names[i] + ": " + readAccessibleStatus().text);
    }
    expected.push_back("presses done");

    std::vector<std::string> lines;
    for (double until = secondsNow() + 60; secondsNow() < until; std::this_thread::sleep_for(Millis(50))) {
        lines = linesOf(fileText(report));
        if (!lines.empty() && lines.back() == "presses done") break;
    }
    EXPECT_EQ(lines, expected);
    // The last press leaves the ring on the last control pressed, as the keyboard's does.
    const auto pressed = headlessPicture(keyboardPresses(static_cast<int>(names.size())));
    auto shown = waitForPicture(x(), window, pageW, pageH, pressed, patience);
    EXPECT_EQ(describeDifference(shown, pressed, pageW), "equal") << "after the presses";

    std::ofstream(report + ".go") << "Gegenstand kleiner\n";
    EXPECT_EQ(running->waitExit(Millis(120000)), 0) << "Ende ends the program";
    lines = linesOf(fileText(report));
    ASSERT_GE(lines.size(), 2u);
    // From 25 mm down to the smallest object, each press one step; then the refusal.
    EXPECT_EQ(lines[lines.size() - 2], "at its limit after 18 presses: Gegenstand kleiner: refused");
    EXPECT_EQ(lines.back(), "ending with Ende");
    std::remove(report.c_str());
    std::remove((report + ".go").c_str());
}
