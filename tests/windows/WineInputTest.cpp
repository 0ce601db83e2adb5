// End to end under Wine: the Win32 backend's input as the program reads it. A probe program
// on the real backend writes every key string and every change of the polled mouse state; the
// tests drive it with real X input and read what it wrote.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XSession.h"
#include "tests/windows/WineSession.h"

namespace {

constexpr Millis patience{30000};
const std::string probe = OPTIK_WINDOWS_BUILD "/tests/windows/optik_keyprobe.exe";

std::vector<std::string> keyLines(const std::string& text)
{
    std::vector<std::string> keys;
    for (const std::string& line : linesOf(text))
        if (line.rfind("key ", 0) == 0) keys.push_back(line.substr(4));
    return keys;
}

void pressChord(const XServer& x, const char* modifier, const char* key)
{
    Display* display = x.display();
    KeyCode held = XKeysymToKeycode(display, XStringToKeysym(modifier));
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
    XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XTestFakeKeyEvent(display, held, False, CurrentTime);
    XSync(display, False);
}

void setButton(const XServer& x, bool down)
{
    XTestFakeButtonEvent(x.display(), 1, down ? True : False, CurrentTime);
    XSync(x.display(), False);
}

// Top-level windows that are shown, a menu's popup among them.
int shownWindows(const XServer& x)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x.display(), DefaultRootWindow(x.display()), &root, &parent, &children, &count))
        return 0;
    int shown = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x.display(), children[i], &attributes) && attributes.map_state == IsViewable)
            ++shown;
    }
    if (children) XFree(children);
    return shown;
}

// Waits until at least count windows are shown, or with atMost at most count.
bool waitForShownWindows(const XServer& x, int count, bool atMost = false)
{
    auto deadline = secondsNow() + patience.count() / 1000.0;
    while (atMost ? shownWindows(x) > count : shownWindows(x) < count) {
        if (secondsNow() > deadline) return false;
        std::this_thread::sleep_for(Millis(5));
    }
    return true;
}

class WineInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = std::make_unique<WineDesktop>(); }
    static void TearDownTestSuite() { desktop.reset(); }

    void SetUp() override
    {
        running = startUnderWine(*desktop, probe);
        window = findWindow(x(), "optik_keyprobe", running->pid(), patience);
        ASSERT_NE(window, 0u) << "no probe window; stderr: " << running->errorOutput();
        placeWindow(x(), window, 0, 0, 800, 600);
        ASSERT_TRUE(waitForLine("ready"));
        movePointer(x(), window, 400, 200);
        giveFocus(x(), window);
        ASSERT_TRUE(waitForLine("mouse 400 200 0 0"));
    }

    void TearDown() override
    {
        giveFocus(x(), window);  // a closed menu leaves the keyboard nowhere
        pressKey(x(), "e");
        auto status = running->waitExit(patience);
        ASSERT_TRUE(status.has_value()) << "the probe did not end on the key e";
        EXPECT_EQ(*status, 0);
    }

    static const XServer& x() { return desktop->x(); }

    // Waits for the probe to write line (after everything it wrote before).
    bool waitForLine(const std::string& line)
    {
        auto deadline = secondsNow() + patience.count() / 1000.0;
        for (;;) {
            auto lines = linesOf(running->errorOutput());
            for (std::size_t i = seen; i < lines.size(); ++i) {
                if (lines[i] != line) continue;
                seen = i + 1;
                return true;
            }
            if (secondsNow() > deadline || running->waitExit(Millis(0))) return false;
            std::this_thread::sleep_for(Millis(5));
        }
    }

    static inline std::unique_ptr<WineDesktop> desktop;
    std::unique_ptr<ChildProcess> running;
    XWindowId window = 0;
    std::size_t seen = 0;
};

// Umlauts as code page 437 bytes; the cursor block and the number pad (Num Lock off) alike;
// F10 and Alt do not swallow the next key; Enter keys, Escape, Delete.
TEST_F(WineInputTest, KeysArriveAsTheDesktopGivesThem)
{
    for (const char* key : {"adiaeresis", "odiaeresis", "udiaeresis", "ssharp", "Udiaeresis",
                            "Up", "KP_Up", "Home", "KP_Home", "F10", "g", "Alt_L", "g",
                            "Escape", "Return", "KP_Enter", "Delete", "KP_Delete", "F1"})
        pressKey(x(), key);
    pressKey(x(), "period");
    ASSERT_TRUE(waitForLine("key 2e"));
    std::vector<std::string> expected = {"84", "94", "81", "e1", "9a", "ff48", "ff48", "ff47",
                                         "ff47", "ff44", "67", "67", "1b", "0d", "0d", "ff53",
                                         "ff53", "ff3b", "2e"};
    EXPECT_EQ(keyLines(running->errorOutput()), expected);
}

TEST_F(WineInputTest, AltF4QueuesTheCloseKeyAndLeavesTheWindowOpen)
{
    pressChord(x(), "Alt_L", "F4");
    ASSERT_TRUE(waitForLine("key ff6b"));
    EXPECT_FALSE(running->waitExit(Millis(0)).has_value());
    EXPECT_EQ(findWindow(x(), "optik_keyprobe", running->pid(), Millis(0)), window);
}

// While the window's thread is held in a modal loop (here the window menu, opened with
// Alt+Space; Windows does the same while the title bar is dragged), the program goes on.
TEST_F(WineInputTest, ProgramGoesOnWhileTheWindowIsInAModalLoop)
{
    int before = shownWindows(x());
    pressKey(x(), "t");
    ASSERT_TRUE(waitForLine("tick 1"));
    pressChord(x(), "Alt_L", "space");
    ASSERT_TRUE(waitForShownWindows(x(), before + 1)) << "the window menu did not open";
    EXPECT_TRUE(waitForLine("tick 15"));
    EXPECT_GT(shownWindows(x()), before) << "the menu closed before the ticks came";
    EXPECT_TRUE(waitForLine("tick 30"));
    // The first Escape closes the menu, the second leaves the menu mode it leaves behind.
    pressKey(x(), "Escape");
    EXPECT_TRUE(waitForShownWindows(x(), before, true));
    pressKey(x(), "Escape");
}

// A click shorter than a poll is still seen held, once, where it happened.
TEST_F(WineInputTest, ShortClickIsSeenHeldOnceAndThePointerOutsideIsMinusOne)
{
    movePointer(x(), window, 100, 120);
    clickButton(x(), 1);
    EXPECT_TRUE(waitForLine("mouse 100 120 1 0"));
    EXPECT_TRUE(waitForLine("mouse 100 120 0 0"));
    movePointer(x(), window, 1000, 900);  // beside the window
    EXPECT_TRUE(waitForLine("mouse -1 -1 -1 0"));
}

TEST_F(WineInputTest, DragReleasedOutsideTheWindowEnds)
{
    movePointer(x(), window, 100, 120);
    setButton(x(), true);
    EXPECT_TRUE(waitForLine("mouse 100 120 1 0"));
    movePointer(x(), window, 1000, 900);
    setButton(x(), false);
    movePointer(x(), window, 200, 220);
    EXPECT_TRUE(waitForLine("mouse 200 220 0 0"));
    auto lines = linesOf(running->errorOutput());
    EXPECT_EQ(lines.back(), "mouse 200 220 0 0") << "the button still counts as held";
}

// A wider window: the page 1:1 between black bars, which count as outside.
TEST_F(WineInputTest, LetterboxBarsAreOutsideAndThePictureMapsBack)
{
    placeWindow(x(), window, 0, 0, 1000, 600);
    movePointer(x(), window, 50, 300);
    EXPECT_TRUE(waitForLine("mouse -1 -1 -1 0"));
    movePointer(x(), window, 150, 300);
    EXPECT_TRUE(waitForLine("mouse 50 300 0 0"));
}

}  // namespace
