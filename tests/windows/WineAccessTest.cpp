// End to end under Wine: the Windows program as a screen reader meets it through UI
// Automation. Another process reads the tree (types, names with their umlauts and ß, focusable,
// enabled, the live status); the program's self-test invokes each button through its provider,
// and each press must act as the keyboard's press of that control does on the headless
// backend, to the pixel, while a control at its limit refuses. What Wine cannot show (events,
// rectangles, a real screen reader) is in the README's manual checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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

// The window's tree as another process reads it, one line per element.
std::vector<std::string> readTree(const XServer& x)
{
    return linesOf(outputOf("DISPLAY=" + x.name() + " /usr/lib/wine/wine64 '" + reader + "' 2>&1"));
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
    void start(bool firstFrame = true, std::vector<std::string> arguments = {})
    {
        ASSERT_EQ(std::system(("test -f '" + program + "' && test -f '" + reader + "'").c_str()), 0)
            << "build them with  cmake --workflow --preset windows";
        running = startUnderWine(*desktop, program, std::move(arguments));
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
    const std::string de = " culture=de-DE";
    std::string scene;
    const std::string values = [&scene] {
        headlessPicture([](HeadlessBackend&) {});
        scene = accessibleText(AccessibleText::scene);
        return readAccessibleStatus().text;
    }();
    std::vector<std::string> expected = {"text\t" + flowing(accessibleText(AccessibleText::heading)) + "\tculture=de-DE"};
    for (const char* name : {"Info", "Gegenstand nach links", "Gegenstand nach rechts", "Gegenstand kleiner",
                             "Gegenstand gr\xC3\xB6\xC3\x9F" "er", "Startposition", "Brennweite kleiner",
                             "Brennweite gr\xC3\xB6\xC3\x9F" "er", "Ende"})
        expected.push_back(std::string("button\t") + name + "\tfocusable enabled" + de);
    expected.push_back("text\t" + values + "\tlive=polite" + de);
    expected.push_back("text\t" + flowing(accessibleText(AccessibleText::worksheet)) + "\tculture=de-DE");
    expected.push_back("text\t" + flowing(accessibleText(AccessibleText::infoCard)) + "\tculture=de-DE");
    expected.push_back("text\t" + flowing(scene) + "\tculture=de-DE");
    expected.push_back("text\t" + flowing(accessibleText(AccessibleText::helpCard)) + "\tculture=de-DE");
    // The three values as sliders, as they are said. (Wine's client gives no RangeValue
    // property: their numbers are read on real Windows, README.)
    for (const char* range : {"Gegenstandsweite g\tenabled culture=de-DE status=75 mm",
                              "Gegenstandsgr\xC3\xB6\xC3\x9F" "e G\tenabled culture=de-DE status=25 mm",
                              "Brennweite f\tenabled culture=de-DE status=30 mm"})
        expected.push_back(std::string("slider\t") + range);

    // The values are there once the program has settled after its first frame.
    std::vector<std::string> tree;
    for (int tries = 0; tries < 50 && tree != expected; ++tries) {
        if (tries) std::this_thread::sleep_for(Millis(200));
        tree = readTree(x());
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

namespace {

// The tree's culture in each language: the locale the system knows for it.
struct CultureCase {
    const char* code;
    const char* locale;
};
const CultureCase cultureCases[] = {
    {"de", "de-DE"}, {"en", "en-US"}, {"tr", "tr-TR"}, {"uk", "uk-UA"},
    {"ru", "ru-RU"}, {"pl", "pl-PL"}, {"ar", "ar-SA"}, {"fa", "fa-IR"},
};

// The tree's lines: the heading, nine buttons, the status, four texts, three sliders; the
// status eleventh, the help card fifteenth.
constexpr std::size_t treeSize = 18;
constexpr std::size_t statusLine = 10;
constexpr std::size_t helpCardLine = 14;

bool hasCulture(const std::string& line, const std::string& locale)
{
    const std::string flags = line.substr(line.rfind('\t') + 1);
    return (" " + flags + " ").find(" culture=" + locale + " ") != std::string::npos;
}

}  // namespace

// Started in each language, every element of the tree reports that language's culture, so a
// screen reader speaks each in its own voice.
TEST_F(WineAccessTest, EveryElementReportsTheCultureOfTheRunsLanguage)
{
    for (const CultureCase& c : cultureCases) {
        SCOPED_TRACE(c.code);
        start(false, {"/lang", c.code});
        if (HasFatalFailure()) return;
        std::vector<std::string> tree;
        const auto whole = [&] {
            return tree.size() == treeSize &&
                   std::all_of(tree.begin(), tree.end(), [&](const std::string& line) { return hasCulture(line, c.locale); });
        };
        for (int tries = 0; tries < 50 && !whole(); ++tries) {
            if (tries) std::this_thread::sleep_for(Millis(200));
            tree = readTree(x());
        }
        EXPECT_TRUE(whole()) << ::testing::PrintToString(tree);
        giveFocus(x(), window);
        pressKey(x(), "e");
        EXPECT_EQ(running->waitExit(patience), 0);
    }
}

// F1 shows the help card: the live status then holds the card's text, which the tree also
// keeps as a text of its own. With OPTIK_UIA_TREE_DUMP set, both trees are written there.
TEST_F(WineAccessTest, TheHelpCardIsSaidAndIsATextOfTheTree)
{
    start();
    if (HasFatalFailure()) return;
    const std::string help = flowing(accessibleText(AccessibleText::helpCard));
    const std::string helpLine = "text\t" + help + "\tculture=de-DE";
    std::vector<std::string> atStart;
    for (int tries = 0; tries < 50 && (atStart.size() != treeSize || atStart[statusLine].find("live=polite") == std::string::npos ||
                                       atStart[statusLine].find("Gegenstandsweite g 75 mm") == std::string::npos);
         ++tries) {
        if (tries) std::this_thread::sleep_for(Millis(200));
        atStart = readTree(x());
    }
    ASSERT_EQ(atStart.size(), treeSize);
    EXPECT_EQ(atStart[helpCardLine], helpLine);
    giveFocus(x(), window);
    pressKey(x(), "F1");
    const std::string saidLine = "text\t" + help + "\tlive=polite culture=de-DE";
    std::vector<std::string> withCard;
    for (int tries = 0; tries < 50 && (withCard.size() != treeSize || withCard[statusLine] != saidLine); ++tries) {
        if (tries) std::this_thread::sleep_for(Millis(200));
        withCard = readTree(x());
    }
    ASSERT_EQ(withCard.size(), treeSize);
    EXPECT_EQ(withCard[statusLine], saidLine) << "the live status says the card";
    EXPECT_EQ(withCard[helpCardLine], helpLine);
    if (const char* dump = std::getenv("OPTIK_UIA_TREE_DUMP")) {
        std::ofstream out(dump);
        out << "# The window's UI Automation tree read by another process under Wine: control type, name, flags\n"
               "# (focusable, enabled, live setting, culture, a slider's value as said).\n\n## At start\n";
        for (const std::string& line : atStart) out << line << '\n';
        out << "\n## After F1, with the help card shown\n";
        for (const std::string& line : withCard) out << line << '\n';
    }
    pressKey(x(), "e");  // closes the card
    pressKey(x(), "e");
    EXPECT_EQ(running->waitExit(patience), 0);
}
