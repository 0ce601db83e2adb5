// End to end: the real optikbank binary on a private X server and a private session bus, read
// and driven by a screen reader's client over AT-SPI, and by real X input beside it. What the
// client reads is held against the window's pixels and against the headless program.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AccessibleModel.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/e2e/AtspiSession.h"
#include "tests/e2e/KeyBursts.h"
#include "tests/e2e/ProcessorUse.h"
#include "tests/e2e/XSession.h"
#include "tests/support/HeadlessPicture.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr Millis patience{15000};
constexpr int windowX = 37;  // off the screen's corner, so that a place forgotten shows
constexpr int windowY = 21;

const std::vector<std::string> panelNames = {
    "Info",          "Gegenstand nach links", "Gegenstand nach rechts", "Gegenstand kleiner", "Gegenstand größer",
    "Startposition", "Brennweite kleiner",    "Brennweite größer",      "Ende",
};

std::vector<AtspiNode> pushButtons(const std::vector<AtspiNode>& tree)
{
    std::vector<AtspiNode> buttons;
    for (const AtspiNode& node : tree)
        if (node.role == "push button") buttons.push_back(node);
    return buttons;
}

std::optional<AtspiNode> find(const std::vector<AtspiNode>& tree, const std::string& role, const std::string& name)
{
    for (const AtspiNode& node : tree)
        if (node.role == role && node.name == name) return node;
    return std::nullopt;
}

std::optional<AtspiNode> findRole(const std::vector<AtspiNode>& tree, const std::string& role, int nth = 0)
{
    for (const AtspiNode& node : tree)
        if (node.role == role && nth-- == 0) return node;
    return std::nullopt;
}

std::vector<std::string> focusedNames(const std::vector<AtspiNode>& tree)
{
    std::vector<std::string> names;
    for (const AtspiNode& node : pushButtons(tree))
        if (node.has("focused")) names.push_back(node.name);
    return names;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height;
}

Rect extentsOf(const AtspiNode& node) { return {node.x, node.y, node.width, node.height}; }

// The smallest rectangle that holds every pixel where the two pictures differ.
Rect differenceBox(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width)
{
    int left = width, top = 1 << 30, right = -1, bottom = -1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The control of the headless program named name (its id and box), once a headless run has
// drawn the panel.
AccessibleControl controlNamed(const std::string& name)
{
    for (const AccessibleControl& control : accessibleView().controls)
        if (control.name == name) return control;
    return {};
}

std::vector<std::uint32_t> headlessAfter(const std::vector<AccessibleKey>& keys)
{
    return headlessPicture([&keys](HeadlessBackend& b) {
        for (const AccessibleKey& key : keys) b.typeKey(key.key, 0);
    });
}

// The key of a range set to millimetres.
std::string rangeKeyOfMillimetres(int range, double millimetres)
{
    return accessibleValueKeys(range, millimetres).at(0).key;
}

// The thread names of a process, from /proc.
std::vector<std::string> threadNames(pid_t pid)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

bool hasLayerThread(pid_t pid)
{
    const auto names = threadNames(pid);
    return std::find(names.begin(), names.end(), "atspi-layer") != names.end();
}

class ScreenReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<XServer>(1800, 1300);
        bus = std::make_unique<SessionBus>();
    }
    static void TearDownTestSuite()
    {
        bus.reset();
        server.reset();
    }

    void SetUp() override
    {
        if (!firstFrame) firstFrame = headlessPicture([](HeadlessBackend&) {});
        startProgram();
        client = std::make_unique<AtspiClient>(*bus, server->name());
        tree = waitForTree([](const std::vector<AtspiNode>& t) {
            const auto frame = findRole(t, "frame");
            return pushButtons(t).size() == panelNames.size() && !pushButtons(t)[0].name.empty() && frame
                   && frame->x == windowX && frame->y == windowY;
        });
    }

    // Every test ends the program as a user does ("e"), so that each shows a clean end with its
    // layer on the bus (and, in the thread-checking build, no report).
    void TearDown() override
    {
        client.reset();
        if (!program || program->waitExit(Millis(0))) return;
        giveFocus(*server, window);
        pressKey(*server, "e");
        EXPECT_EQ(program->waitExit(patience), 0) << program->errorOutput();
    }

    void startProgram()
    {
        ChildSettings settings;
        settings.environment = bus->environment();
        program = std::make_unique<ChildProcess>(OPTIK_PROGRAM, server->name(), settings);
        window = findWindow(*server, "optikbank", program->pid(), patience);
        ASSERT_NE(window, 0u) << "no window; stderr: " << program->errorOutput();
        placeWindow(*server, window, windowX, windowY, pageW, pageH);
        expectPicture(*firstFrame, "first frame");
        giveFocus(*server, window);
        movePointer(*server, window, 400, 200);
    }

    // Asks for the tree until good holds, or patience runs out; the last tree.
    template <typename Good>
    std::vector<AtspiNode> waitForTree(Good good)
    {
        const double deadline = secondsNow() + patience.count() / 1000.0;
        std::vector<AtspiNode> t = client->tree("optikbank");
        while (!good(t) && secondsNow() < deadline) {
            std::this_thread::sleep_for(Millis(30));
            t = client->tree("optikbank");
        }
        return t;
    }

    std::vector<AtspiNode> waitForFocus(const std::vector<std::string>& names)
    {
        return waitForTree([&names](const std::vector<AtspiNode>& t) { return focusedNames(t) == names; });
    }

    void expectPicture(const std::vector<std::uint32_t>& expected, const std::string& what, int width = pageW,
                       int height = pageH)
    {
        auto shown = waitForPicture(*server, window, width, height, expected, patience);
        EXPECT_EQ(describeDifference(shown, expected, width), "equal") << what;
    }

    std::vector<std::uint32_t> captureWhole(int width = pageW, int height = pageH)
    {
        return capture(*server, window, 0, 0, width, height);
    }

    // The window's picture once two captures a moment apart agree.
    std::vector<std::uint32_t> steadyPicture(int width, int height)
    {
        auto last = captureWhole(width, height);
        const double deadline = secondsNow() + patience.count() / 1000.0;
        while (secondsNow() < deadline) {
            std::this_thread::sleep_for(Millis(150));
            auto now = captureWhole(width, height);
            if (!now.empty() && now == last) return now;
            last = std::move(now);
        }
        return last;
    }

    // The events gathered until one of type from an object named as wanted arrives (or
    // patience runs out).
    std::vector<std::string> eventsUntil(const std::string& type, const std::string& nameHas)
    {
        std::vector<std::string> seen;
        const double deadline = secondsNow() + patience.count() / 1000.0;
        while (secondsNow() < deadline) {
            for (const std::string& line : client->ask("events")) {
                seen.push_back(line);
                const auto fields = splitTabs(line);
                if (fields.size() >= 4 && fields[0] == type && fields[2].find(nameHas) != std::string::npos
                    && fields[3] == "1")
                    return seen;
            }
            std::this_thread::sleep_for(Millis(30));
        }
        seen.push_back("(no such event within patience)");
        return seen;
    }

    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    static inline std::unique_ptr<XServer> server;
    static inline std::unique_ptr<SessionBus> bus;
    static inline std::optional<std::vector<std::uint32_t>> firstFrame;
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<AtspiClient> client;
    XWindowId window = 0;
    std::vector<AtspiNode> tree;
};

// The application and its frame named as the window, the frame where the window is, the nine
// push buttons with their names in the panel's order, each focusable, acting and pressable;
// the heading, the worksheet and the info card as the program's own texts.
TEST_F(ScreenReaderTest, TheTreeNamesTheWindowAndItsNineButtonsInThePanelsOrder)
{
    ASSERT_FALSE(tree.empty()) << "no application optikbank on the bus";
    std::cout << client->lastTreeText();
    EXPECT_EQ(tree[0].role, "application");
    EXPECT_EQ(tree[0].name, "optikbank");
    const auto frame = findRole(tree, "frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name, "optikbank");
    EXPECT_EQ(frame->depth, 1);
    EXPECT_EQ(extentsOf(*frame), (Rect{windowX, windowY, pageW, pageH}));
    EXPECT_TRUE(frame->has("active")) << "the window has the keyboard";

    std::vector<std::string> names;
    for (const AtspiNode& button : pushButtons(tree)) {
        names.push_back(button.name);
        EXPECT_EQ(button.depth, 2) << button.name;
        for (const char* state : {"focusable", "enabled", "sensitive", "showing", "visible"})
            EXPECT_TRUE(button.has(state)) << button.name << " is not " << state;
        EXPECT_FALSE(button.has("focused")) << button.name << ": no ring before a key";
        EXPECT_EQ(button.actions, "click") << button.name;
    }
    EXPECT_EQ(names, panelNames);

    const auto heading = findRole(tree, "heading");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, accessibleText(AccessibleText::heading));
    const auto worksheet = findRole(tree, "paragraph", 0);
    const auto card = findRole(tree, "paragraph", 1);
    ASSERT_TRUE(worksheet && card);
    EXPECT_EQ(worksheet->text, accessibleText(AccessibleText::worksheet));
    EXPECT_EQ(card->text, accessibleText(AccessibleText::infoCard));
    // Where they stand, for a review of the window: the worksheet in rows 24 to 36, the
    // heading at the top; the info card shows only while "Info" holds it.
    ASSERT_TRUE(worksheet->hasExtents && heading->hasExtents);
    EXPECT_EQ(extentsOf(*worksheet), (Rect{windowX, windowY + 368, pageW, 13 * 16}));
    EXPECT_EQ(heading->y, windowY + 10);
    EXPECT_EQ(heading->height, 16);
    EXPECT_EQ(heading->width, 8 * 20) << heading->text;
    EXPECT_TRUE(worksheet->has("showing"));
    EXPECT_FALSE(card->has("showing"));
    const auto status = findRole(tree, "status bar");
    ASSERT_TRUE(status);
    EXPECT_NE(status->name.find("Brennweite f 30 mm"), std::string::npos) << status->name;
    // The program's language, not the process's "C".
    EXPECT_EQ(client->ask("locale"), std::vector<std::string>{"de"});
}

// The scene in words headless after the keys, as the real program's tree should hold it.
std::string headlessScene(const std::vector<AccessibleKey>& keys)
{
    headlessAfter(keys);
    return accessibleText(AccessibleText::scene);
}

// The picture in words is a paragraph of the tree; after five presses the object stands at
// 120 px, where the focal ray meets the lens plane at the rim: the notification says first
// that the ray is now dash-dotted, the paragraph says the scene as the headless program does.
// Back at the start both say so.
TEST_F(ScreenReaderTest, TheSceneIsAParagraphAndItsChangeIsSaidOnceTheValuesRest)
{
    const auto scene = find(tree, "paragraph", "Bildbeschreibung");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->text, headlessScene({}));
    EXPECT_NE(scene->text.find("Er ist durchgehend gezeichnet."), std::string::npos) << scene->text;

    client->listen();
    const AccessibleControl right = controlNamed("Gegenstand nach rechts");
    std::vector<AccessibleKey> keys;
    for (int press = 0; press < 5; ++press) {
        ASSERT_EQ(client->ask("press Gegenstand nach rechts"), std::vector<std::string>{"done"});
        for (AccessibleKey& key : accessibleKeys(AccessibleAction::press, right.id)) keys.push_back(key);
    }
    auto seen = eventsUntil("object:state-changed:showing", "Gegenstandsweite g 70 mm");
    EXPECT_EQ(seen.back().find("object:state-changed:showing\tnotification\tDer Brennpunktstrahl ist jetzt hinter "
                               "der Linse strichpunktiert: Er trifft die Linsenebene au\u00dferhalb der Linse. "
                               "Gegenstandsweite g 70 mm"),
              0u)
        << joined(seen);
    const std::string dashed = headlessScene(keys);
    auto t = waitForTree([&dashed](const std::vector<AtspiNode>& tr) {
        const auto paragraph = find(tr, "paragraph", "Bildbeschreibung");
        return paragraph && paragraph->text == dashed;
    });
    const auto after = find(t, "paragraph", "Bildbeschreibung");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->text, dashed);
    EXPECT_NE(after->text.find("strichpunktiert gezeichnet"), std::string::npos) << after->text;

    ASSERT_EQ(client->ask("press Startposition"), std::vector<std::string>{"done"});
    seen = eventsUntil("object:state-changed:showing", "Gegenstandsweite g 75 mm");
    EXPECT_EQ(seen.back().find("object:state-changed:showing\tnotification\tDer Brennpunktstrahl ist jetzt wieder "
                               "durchgehend: Er trifft die Linse. Gegenstandsweite g 75 mm, Bildweite b 50 mm"),
              0u)
        << joined(seen);
}

// The help card is the last paragraph, named by its title, with every key in its text; the
// sliders follow it. A screen reader's review finds it where it is drawn while it is shown,
// over the scene, which is then not shown.
TEST_F(ScreenReaderTest, TheHelpCardIsAParagraphNamedByItsTitleAfterTheScene)
{
    const auto help = find(tree, "paragraph", "Hilfe: Tasten und Maus");
    ASSERT_TRUE(help) << client->lastTreeText();
    EXPECT_EQ(help->text, accessibleText(AccessibleText::helpCard));
    EXPECT_NE(help->text.find("r, l: den Gegenstand nach rechts, nach links schieben"), std::string::npos)
        << help->text;
    EXPECT_EQ(help->depth, 2);
    for (const char* state : {"visible", "multi line", "read only"})
        EXPECT_TRUE(help->has(state)) << "the help card is not " << state;
    EXPECT_FALSE(help->has("showing")) << "the help card shows only on F1";
    ASSERT_TRUE(help->hasExtents);
    EXPECT_EQ(extentsOf(*help), (Rect{windowX + 40, windowY + 40, 720, 304}));

    const auto showing = [](const std::vector<AtspiNode>& t, const std::string& name) {
        const auto node = find(t, "paragraph", name);
        return node && node->has("showing");
    };
    EXPECT_TRUE(showing(tree, "Bildbeschreibung"));
    pressKey(*server, "F1");
    auto t = waitForTree([&showing](const std::vector<AtspiNode>& tr) {
        return showing(tr, "Hilfe: Tasten und Maus") && !showing(tr, "Bildbeschreibung");
    });
    EXPECT_TRUE(showing(t, "Hilfe: Tasten und Maus")) << "after F1:\n" << client->lastTreeText();
    EXPECT_FALSE(showing(t, "Bildbeschreibung")) << "the card lies over the bench";
    pressKey(*server, "Escape");
    t = waitForTree([&showing](const std::vector<AtspiNode>& tr) {
        return !showing(tr, "Hilfe: Tasten und Maus") && showing(tr, "Bildbeschreibung");
    });
    EXPECT_FALSE(showing(t, "Hilfe: Tasten und Maus")) << "after the key that closed it";
    EXPECT_TRUE(showing(t, "Bildbeschreibung"));

    std::vector<std::string> order;
    for (const AtspiNode& node : tree)
        if (node.role == "paragraph" || node.role == "slider") order.push_back(node.role + " " + node.name);
    ASSERT_EQ(order.size(), 7u) << client->lastTreeText();
    EXPECT_EQ(order[2], "paragraph Bildbeschreibung");
    EXPECT_EQ(order[3], "paragraph Hilfe: Tasten und Maus");
    EXPECT_EQ(order[4], "slider Gegenstandsweite g");
}

// A screen reader hears every key before the program: a key it keeps as its own command never
// reaches the program (KP_Enter, a reader's "where am I", on "Ende" ends nothing), and every
// other key does (Tab, heard first, then moves the ring).
TEST_F(ScreenReaderTest, TheScreenReaderHearsEachKeyFirstAndAKeyItKeepsNeverReachesTheProgram)
{
    ASSERT_EQ(client->ask("keys KP_Enter"), std::vector<std::string>{"done"});
    for (int tab = 0; tab < 9; ++tab) pressKey(*server, "Tab");  // Info .. Ende
    auto t = waitForFocus({"Ende"});
    ASSERT_EQ(focusedNames(t), std::vector<std::string>{"Ende"});
    std::vector<std::string> heard = client->ask("heard");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "pressed\tTab"), heard.end()) << joined(heard);

    pressKey(*server, "KP_Enter");
    // Then Shift+Tab: the program still runs and moves the ring back.
    keyEvent(*server, "Shift_L", true);
    pressKey(*server, "Tab");
    keyEvent(*server, "Shift_L", false);
    t = waitForFocus({"Brennweite größer"});
    EXPECT_EQ(focusedNames(t), std::vector<std::string>{"Brennweite größer"});
    EXPECT_FALSE(program->waitExit(Millis(0))) << "KP_Enter on Ende ended the program";
    heard = client->ask("heard");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "pressed\tKP_Enter"), heard.end()) << joined(heard);
    expectPicture(headlessAfter(accessibleKeys(AccessibleAction::focus, controlNamed("Brennweite größer").id)),
                  "the ring on Brennweite größer, nothing pressed");
}

// With a screen reader's key listener hearing each key first, five separate presses of Enter in
// one burst each act, as without one, and the listener hears each press and each release.
class ScreenReaderKeyBursts : public ScreenReaderTest, public ::testing::WithParamInterface<KeyBurst> {};

TEST_P(ScreenReaderKeyBursts, EachPressActsWhileTheReaderHearsTheKeys)
{
    ASSERT_EQ(client->ask("keys KP_Enter"), std::vector<std::string>{"done"});
    EXPECT_EQ(burstPressesThatAct(*server, window, GetParam(), patience), burstPresses);
    const std::vector<std::string> heard = client->ask("heard");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "pressed\tReturn"), burstPresses) << joined(heard);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "released\tReturn"), burstPresses) << joined(heard);
}
INSTANTIATE_TEST_SUITE_P(Bursts, ScreenReaderKeyBursts, ::testing::ValuesIn(keyBursts), keyBurstName);

// A held Enter on "->" still acts once per pause, not once per auto-repeat: the reader's listener
// counts the key downs the X server sends (from its repeat delay on, one every 40 ms), and
// the program acts at least twice but far fewer times.
TEST_F(ScreenReaderTest, AHeldEnterActsOncePerPauseNotOncePerAutoRepeat)
{
    constexpr int heldDowns = 16;
    ASSERT_EQ(client->ask("keys KP_Enter"), std::vector<std::string>{"done"});
    const auto afterEnters = picturesAfterEnters(heldDowns);
    ringOntoObjectRight(*server, window, patience);
    client->ask("heard");
    keyEvent(*server, "Return", true);
    int downs = 0;
    const double deadline = secondsNow() + patience.count() / 1000.0;
    while (downs < heldDowns && secondsNow() < deadline) {
        for (const std::string& line : client->ask("heard")) downs += line == "pressed\tReturn";
        std::this_thread::sleep_for(Millis(20));
    }
    keyEvent(*server, "Return", false);
    pressKey(*server, "g");
    ASSERT_GE(downs, heldDowns) << "the X server did not repeat the held key";
    const int acted = entersThatActed(*server, window, afterEnters, patience);
    std::cout << "Enter held for " << downs << " key downs: " << acted << " acted\n";
    EXPECT_GE(acted, 2) << "the held key did not repeat";
    EXPECT_LE(acted, heldDowns / 2) << "the held key acted once per auto-repeat";
}

// The focus follows the real keyboard (Tab, Shift+Tab, Escape), and the screen reader's own
// focus move puts the ring where the program's focus key would.
TEST_F(ScreenReaderTest, FocusFollowsTheKeysAndTheScreenReadersFocusMovesTheRing)
{
    client->listen();
    pressKey(*server, "Tab");
    auto t = waitForFocus({"Info"});
    EXPECT_EQ(focusedNames(t), std::vector<std::string>{"Info"});
    pressKey(*server, "Tab");
    t = waitForFocus({"Gegenstand nach links"});
    EXPECT_EQ(focusedNames(t), std::vector<std::string>{"Gegenstand nach links"});
    auto seen = eventsUntil("object:state-changed:focused", "Gegenstand nach links");
    EXPECT_EQ(seen.back().find("object:state-changed:focused\tpush button\tGegenstand nach links\t1"), 0u)
        << joined(seen);

    ASSERT_EQ(client->ask("focus Ende"), std::vector<std::string>{"done"});
    t = waitForFocus({"Ende"});
    EXPECT_EQ(focusedNames(t), std::vector<std::string>{"Ende"});
    const AccessibleControl ende = controlNamed("Ende");
    expectPicture(headlessAfter(accessibleKeys(AccessibleAction::focus, ende.id)), "the ring on Ende");

    pressKey(*server, "Escape");
    t = waitForFocus({});
    EXPECT_TRUE(focusedNames(t).empty());
}

// Where a button is: its extents are the window's place plus its ring's box, to the pixel:
// the pixels that change when the ring comes are exactly the extents, at 1:1 and when the
// window is half as large again (there the extents cover every output pixel that shows part
// of the ring's box, as the scaling takes it).
TEST_F(ScreenReaderTest, ExtentsAreTheRingsPixelsOnTheScreenAtOneToOneAndScaled)
{
    const auto withoutRing = captureWhole();
    pressKey(*server, "Tab");
    auto t = waitForFocus({"Info"});
    const auto info = find(t, "push button", "Info");
    ASSERT_TRUE(info);
    const auto withRing = waitForPictureWhere(
        *server, window, pageW, pageH, [&](const auto& shown) { return shown != withoutRing; }, patience);
    Rect ring = differenceBox(withoutRing, withRing, pageW);
    ring.x += windowX;
    ring.y += windowY;
    EXPECT_EQ(extentsOf(*info), ring) << "at 1:1";

    // Every button at 1:1: the window's place plus its box in the headless program.
    for (const std::string& name : panelNames) {
        const AccessibleBox box = controlNamed(name).box;
        const auto button = find(t, "push button", name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(extentsOf(*button),
                  (Rect{windowX + box.left, windowY + box.top, box.right - box.left + 1, box.bottom - box.top + 1}))
            << name;
    }

    // One and a half times the size: page pixel p covers output [1.5 p, 1.5 (p + 1)).
    constexpr int scaledW = pageW * 3 / 2;
    constexpr int scaledH = pageH * 3 / 2;
    placeWindow(*server, window, windowX, windowY, scaledW, scaledH);
    t = waitForTree([](const std::vector<AtspiNode>& tr) {
        const auto frame = findRole(tr, "frame");
        return frame && frame->width == scaledW && frame->height == scaledH;
    });
    for (const std::string& name : panelNames) {
        const AccessibleBox box = controlNamed(name).box;
        const auto button = find(t, "push button", name);
        ASSERT_TRUE(button) << name;
        const int left = box.left * 3 / 2;
        const int top = box.top * 3 / 2;
        const int right = ((box.right + 1) * 3 + 1) / 2;  // the ceiling of 1.5 (right + 1)
        const int bottom = ((box.bottom + 1) * 3 + 1) / 2;
        EXPECT_EQ(extentsOf(*button), (Rect{windowX + left, windowY + top, right - left, bottom - top})) << name;
    }
    // The ring off, the picture at rest at the new size; then the ring on again.
    pressKey(*server, "Escape");
    t = waitForFocus({});
    const auto scaledPlain = steadyPicture(scaledW, scaledH);
    pressKey(*server, "Tab");
    t = waitForTree([](const std::vector<AtspiNode>& tr) { return focusedNames(tr).size() == 1; });
    ASSERT_EQ(focusedNames(t).size(), 1u);
    const auto scaledRing = waitForPictureWhere(
        *server, window, scaledW, scaledH, [&](const auto& shown) { return shown != scaledPlain; }, patience);
    Rect scaled = differenceBox(scaledPlain, scaledRing, scaledW);
    scaled.x += windowX;
    scaled.y += windowY;
    const auto focused = find(t, "push button", focusedNames(t)[0]);
    ASSERT_TRUE(focused);
    EXPECT_EQ(extentsOf(*focused), scaled) << "at 1.5 x, " << focusedNames(t)[0];
}

// Presses closer together than the values' rest are said once, with all that changed in
// each: the wait starts anew with every change.
TEST_F(ScreenReaderTest, PressesCloserThanTheRestAreSaidOnceWithAllTheirChanges)
{
    client->listen();
    ASSERT_EQ(client->ask("press Brennweite größer"), std::vector<std::string>{"done"});
    ASSERT_EQ(client->ask("press Gegenstand kleiner"), std::vector<std::string>{"done"});
    const auto seen = eventsUntil("object:state-changed:showing", "Brennweite f 30,5 mm");
    int shown = 0;
    for (const std::string& line : seen)
        if (line.find("object:state-changed:showing\tnotification\t") == 0 && line.ends_with("\t1")) ++shown;
    EXPECT_EQ(shown, 1) << joined(seen);
    EXPECT_NE(seen.back().find("Gegenstandsgröße G "), std::string::npos) << joined(seen);
    EXPECT_NE(seen.back().find("Brennweite f 30,5 mm"), std::string::npos) << joined(seen);
}

// The screen reader's press acts as the keyboard's press does (the focus onto the button, then
// Enter): the same frame as the headless program after those keys, and, but for the ring
// that a keyboard's press leaves, the same as a real click on the button. Then the values that changed are said once.
TEST_F(ScreenReaderTest, APressActsAsTheKeyboardsPressAndAsAClickAndTheChangeIsAnnounced)
{
    client->listen();
    const AccessibleControl focalUp = controlNamed("Brennweite größer");
    ASSERT_GE(focalUp.id, 0);
    ASSERT_EQ(client->ask("press Brennweite größer"), std::vector<std::string>{"done"});
    const auto afterPress = headlessAfter(accessibleKeys(AccessibleAction::press, focalUp.id));
    ASSERT_NE(afterPress, *firstFrame);
    expectPicture(afterPress, "after the screen reader's press");
    const auto pressed = captureWhole();

    auto seen = eventsUntil("object:state-changed:showing", "Brennweite f 30,5 mm");
    EXPECT_EQ(seen.back().find("object:state-changed:showing\tnotification\t"), 0u) << joined(seen);
    EXPECT_NE(seen.back().find("Brennweite f 30,5 mm"), std::string::npos) << joined(seen);
    EXPECT_EQ(seen.back().find("Gegenstandsweite"), std::string::npos) << "only what changed: " << seen.back();
    const auto t = waitForFocus({"Brennweite größer"});
    EXPECT_EQ(focusedNames(t), std::vector<std::string>{"Brennweite größer"});

    // A real click, in a program started anew.
    client.reset();
    program.reset();
    startProgram();
    const Point centre{(focalUp.box.left + focalUp.box.right) / 2, (focalUp.box.top + focalUp.box.bottom) / 2};
    movePointer(*server, window, centre.x, centre.y);
    clickButton(*server, 1);
    const auto clicked = waitForPictureWhere(
        *server, window, pageW, pageH, [&](const auto& shown) { return shown != *firstFrame; }, patience);
    // The click shows no ring: the two frames differ in the ring's box and nowhere else.
    const AccessibleBox& box = focalUp.box;
    EXPECT_EQ(differenceBox(pressed, clicked, pageW),
              (Rect{box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1}));
    EXPECT_NE(clicked, *firstFrame);
}

// "Gegenstand kleiner" acts down to its limit and no further: enabled one press before it,
// neither enabled nor sensitive at it, and a press there changes nothing.
TEST_F(ScreenReaderTest, AButtonAtItsLimitIsNotEnabledAndItsPressChangesNothing)
{
    // G starts at 25 mm and each press takes 1 mm off; at 7 mm the button stops.
    for (int g = 24; g >= 7; --g) {
        ASSERT_EQ(client->ask("press Gegenstand kleiner"), std::vector<std::string>{"done"});
        const std::string value = "Gegenstandsgröße G " + std::to_string(g) + " mm";
        auto t = waitForTree([&value](const std::vector<AtspiNode>& tr) {
            const auto status = findRole(tr, "status bar");
            return status && status->name.find(value) != std::string::npos;
        });
        const auto status = findRole(t, "status bar");
        ASSERT_TRUE(status && status->name.find(value) != std::string::npos) << value << " never came";
        const auto button = find(t, "push button", "Gegenstand kleiner");
        ASSERT_TRUE(button);
        if (g > 7) {
            EXPECT_TRUE(button->has("enabled") && button->has("sensitive")) << "at G " << g << " mm";
        } else {
            EXPECT_FALSE(button->has("enabled")) << "at the limit";
            EXPECT_FALSE(button->has("sensitive")) << "at the limit";
        }
    }
    // The press at the limit, then one that acts: once that one shows, the first has been
    // read, and the window is what the presses that act alone make.
    ASSERT_EQ(client->ask("press Gegenstand kleiner"), std::vector<std::string>{"done"});
    ASSERT_EQ(client->ask("press Brennweite größer"), std::vector<std::string>{"done"});
    const auto t = waitForTree([](const std::vector<AtspiNode>& tr) {
        const auto status = findRole(tr, "status bar");
        return status && status->name.find("Brennweite f 30,5 mm") != std::string::npos;
    });
    const auto status = findRole(t, "status bar");
    ASSERT_TRUE(status);
    EXPECT_NE(status->name.find("Gegenstandsgröße G 7 mm"), std::string::npos) << status->name;
    const int smaller = controlNamed("Gegenstand kleiner").id;
    const int focalUp = controlNamed("Brennweite größer").id;
    expectPicture(headlessPicture([&](HeadlessBackend& b) {
                      std::uint64_t at = 0;
                      for (int g = 24; g >= 7; --g)
                          for (const AccessibleKey& key : accessibleKeys(AccessibleAction::press, smaller))
                              b.typeKey(key.key, at += 1000);
                      for (const AccessibleKey& key : accessibleKeys(AccessibleAction::press, focalUp))
                          b.typeKey(key.key, at += 1000);
                  }),
                  "the press at the limit changed nothing");
}

// Presses that wait while the program is busy (here: stopped for three seconds) each act on
// the control they name, or not at all, however many wait: ten presses of "Gegenstand
// kleiner" with the ring on "Ende" take G down ten steps and leave the ring on the button
// pressed, and the program runs on. That all of them were read shows when a real Tab after
// them moves the ring one further.
TEST_F(ScreenReaderTest, PressesThatWaitWhileTheProgramIsBusyActOnTheControlTheyName)
{
    constexpr int presses = 10;
    ASSERT_EQ(client->ask("focus Ende"), std::vector<std::string>{"done"});
    ASSERT_EQ(focusedNames(waitForFocus({"Ende"})), std::vector<std::string>{"Ende"});
    ASSERT_EQ(kill(program->pid(), SIGSTOP), 0);
    ASSERT_EQ(client->ask("burst " + std::to_string(presses) + " Gegenstand kleiner"),
              std::vector<std::string>{"sent " + std::to_string(presses)});
    std::this_thread::sleep_for(Millis(3000));  // the program busy: the presses wait for it
    ASSERT_EQ(kill(program->pid(), SIGCONT), 0);

    const std::string allDone = std::to_string(presses) + "\t" + std::to_string(presses);
    const double deadline = secondsNow() + patience.count() / 1000.0;
    std::vector<std::string> replies = client->ask("replies");
    while (replies != std::vector<std::string>{allDone} && secondsNow() < deadline) {
        std::this_thread::sleep_for(Millis(30));
        replies = client->ask("replies");
    }
    EXPECT_EQ(replies, std::vector<std::string>{allDone}) << "answered, done";
    ASSERT_EQ(program->waitExit(Millis(0)), std::nullopt) << "a press ended the program";

    giveFocus(*server, window);
    pressKey(*server, "Tab");
    const auto t = waitForFocus({"Gegenstand größer"});
    EXPECT_EQ(focusedNames(t), std::vector<std::string>{"Gegenstand größer"});
    const auto status = findRole(t, "status bar");
    ASSERT_TRUE(status);
    EXPECT_NE(status->name.find("Gegenstandsgröße G 15 mm"), std::string::npos) << status->name;
    const AccessibleControl ende = controlNamed("Ende");
    const AccessibleControl smaller = controlNamed("Gegenstand kleiner");
    expectPicture(headlessPicture([&](HeadlessBackend& b) {
                      std::uint64_t at = 0;
                      auto type = [&](const std::vector<AccessibleKey>& keys) {
                          for (const AccessibleKey& key : keys) b.typeKey(key.key, at += 1000);
                      };
                      type(accessibleKeys(AccessibleAction::focus, ende.id));
                      for (int i = 0; i < presses; ++i) type(accessibleKeys(AccessibleAction::press, smaller.id));
                      type({{"\t"}});
                  }),
                  "ten presses acted, then Tab");
    EXPECT_EQ(program->waitExit(Millis(0)), std::nullopt) << "a press ended the program";
}

// "Ende" pressed by the screen reader while another client reads the tree hard (thousands
// of reads waiting for the layer's thread): the program ends at once and cleanly, its layer's
// thread and bridge ended before the window and SDL.
TEST_F(ScreenReaderTest, EndePressedWhileAnotherClientReadsTheTreeEndsCleanly)
{
    AtspiClient reader(*bus, server->name());
    ASSERT_FALSE(reader.tree("optikbank").empty());
    ASSERT_EQ(reader.ask("flood 20000 Info"), std::vector<std::string>{"sent 20000"});
    EXPECT_EQ(client->ask("press Ende"), std::vector<std::string>{"done"});
    const std::optional<int> code = program->waitExit(patience);
    EXPECT_EQ(code, 0) << program->errorOutput();
    const auto replies = splitTabs(reader.ask("replies").at(0));
    std::cout << "reads answered before the end: " << replies.at(0) << " of 20000\n";
}

// With the layer on its bus, an untouched program still sleeps: no wake-ups while idle, after
// a press as before one. (The bridge lets go of an object it handed out 16 s later, once: a
// single wake-up of the layer's thread then, nothing that repeats.)
TEST_F(ScreenReaderTest, IdleWithTheLayerTheProgramDoesNotWake)
{
    EXPECT_TRUE(hasLayerThread(program->pid()));
    for (const char* when : {"after start", "after a press"}) {
        std::this_thread::sleep_for(Millis(1000));
        const ProcessorUse before = processorUse(program->pid());
        std::this_thread::sleep_for(Millis(3000));
        const ProcessorUse after = processorUse(program->pid());
        std::cout << when << ": " << after.wakeUps - before.wakeUps << " wake-ups in 3 s (load " << loadAverage()
                  << ")\n";
        // A timer of 1 Hz anywhere in the process would wake it three times.
        EXPECT_LE(after.wakeUps - before.wakeUps, 2) << when;
        client->ask("press Brennweite größer");
    }
}

// Without a session bus, or with NO_AT_BRIDGE=1, the program starts no layer at all.
TEST(ScreenReaderAbsent, WithoutABusOrWithTheBridgeRefusedNoLayerStarts)
{
    XServer server(1000, 800);
    SessionBus bus;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::optional<std::string>>> environment;
        bool layer;
    };
    const std::vector<Case> cases = {
        {"no bus", {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}}, false},
        {"bridge refused", {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}, {"NO_AT_BRIDGE", "1"}}, false},
        {"bus", bus.environment(), true},
    };
    for (const Case& c : cases) {
        ChildSettings settings;
        settings.environment = c.environment;
        ChildProcess program(OPTIK_PROGRAM, server.name(), settings);
        const XWindowId window = findWindow(server, "optikbank", program.pid(), patience);
        ASSERT_NE(window, 0u) << c.what << ": " << program.errorOutput();
        // The window shows with the first picture, after the window opened and started (and
        // named) its layer, if any: whether there is one is settled by now.
        EXPECT_EQ(hasLayerThread(program.pid()), c.layer) << c.what;
        giveFocus(server, window);
        pressKey(server, "e");
        EXPECT_EQ(program.waitExit(patience), 0) << c.what << ": " << program.errorOutput();
    }
}

}  // namespace

// The three values as sliders after the buttons: read as the model gives them, and set by a
// screen reader onto the frame that the panel's buttons give for the same values (the object
// ten steps of "->": g 65 mm), then said. A wish between two steps and past a limit lands on
// the nearest value the bench allows.
TEST_F(ScreenReaderTest, TheThreeValuesAreSlidersThatAScreenReaderReadsAndSets)
{
    client->listen();
    const auto valueOf = [this](const std::string& name) { return client->ask("value " + name); };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(valueOf("Gegenstandsweite g"), (Lines{"75\t30.5\t235.5\t0.5\t75 mm"}));
    EXPECT_EQ(valueOf("Gegenstandsgröße G"), (Lines{"25\t0\t50.25\t0.25\t25 mm"}));
    EXPECT_EQ(valueOf("Brennweite f"), (Lines{"30\t16.5\t45\t0.5\t30 mm"}));

    ASSERT_EQ(client->ask("set 65 Gegenstandsweite g"), Lines{"done"});
    expectPicture(headlessPicture([](HeadlessBackend& b) {
                      for (int i = 0; i < 10; ++i) clickAt(b, {209, 330}, 1000u * static_cast<unsigned>(i + 1));
                  }),
                  "g 65 mm, as ten presses of ->");
    auto seen = eventsUntil("object:state-changed:showing", "Gegenstandsweite g 65 mm");
    EXPECT_NE(seen.back().find("Gegenstandsweite g 65 mm"), std::string::npos) << joined(seen);
    EXPECT_EQ(valueOf("Gegenstandsweite g"), (Lines{"65\t30.5\t235.5\t0.5\t65 mm"}));

    // Past g's limit (f + 2 px), to f's smallest step above 16.3 mm (65.2 px: 66), then
    // between two steps of g (401.2 px: to 402).
    ASSERT_EQ(client->ask("set 10.1 Gegenstandsweite g"), Lines{"done"});
    ASSERT_EQ(client->ask("set 16.3 Brennweite f"), Lines{"done"});
    ASSERT_EQ(client->ask("set 100.3 Gegenstandsweite g"), Lines{"done"});
    expectPicture(headlessAfter({{rangeKeyOfMillimetres(0, 30.5)}, {rangeKeyOfMillimetres(2, 16.5)},
                                 {rangeKeyOfMillimetres(0, 100.5)}}),
                  "g 100.5 mm, f 16.5 mm");
    // The tree follows the picture: the resting values' news says that it has caught up.
    seen = eventsUntil("object:state-changed:showing", "Gegenstandsweite g 100,5 mm");
    EXPECT_NE(seen.back().find("Gegenstandsweite g 100,5 mm"), std::string::npos) << joined(seen);
    EXPECT_EQ(valueOf("Brennweite f"), (Lines{"16.5\t16.5\t45\t0.5\t16,5 mm"}));
    EXPECT_EQ(valueOf("Gegenstandsweite g"), (Lines{"100.5\t17\t235.5\t0.5\t100,5 mm"}));
}
