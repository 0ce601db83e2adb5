// The faults of a classroom PC, end to end: the real optikbank binary on a private X server
// of its own, which a test may end under it, with real X input. Each fault either leaves the
// program showing exactly what the headless render shows after the same input, or ends it
// at once with one line on stderr and status 1, or as the signal that ended it.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HeadlessPicture.h"
#include "tests/e2e/HeldButtons.h"
#include "tests/e2e/XSession.h"

namespace {

constexpr int pageW = 800;
constexpr int pageH = 600;
constexpr int screenW = 1800;
constexpr int screenH = 1300;
constexpr Millis patience{15000};  // generous: the machine may be busy with other tests
// How soon the program must answer: say that its display went away, or close its window
// after the key e.
constexpr double endLimitSeconds = 1.0;
// How soon the process must be gone after a signal or after its line. The kernel ends it at
// once; the bound, under the rest of the card's hold, shows that nothing defers the end,
// while leaving the machine time to tear down a process of some hundred megabytes under the
// load of parallel tests (measured: 40 to 400 ms).
constexpr double goneLimitSeconds = 3.0;

constexpr Point objectRight{209, 330};  // the object's "->" button
constexpr Point infoButton{158, 330};
constexpr Point startPosition{457, 330};
constexpr Point onTheBench{400, 200};
constexpr Point beyondTheWindow{1400, 1000};  // on the bare screen

using Picture = std::vector<std::uint32_t>;

// One key per pass of the loop, as a typist slower than the loop: each key is followed by a
// mouse state (the pointer away), so that the headless backend's polls, which jump to the
// next scripted event, bring no second key before the loop has read the first.
void typeKeys(HeadlessBackend& backend, const std::string& keys, std::uint64_t fromMs)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        backend.typeKey(std::string(1, keys[i]), fromMs + 2 * i);
        backend.setMouse({-1, -1, -1, -1, -1}, fromMs + 2 * i + 1);
    }
}

const Picture& firstFrame()
{
    static const Picture picture = headlessPicture([](HeadlessBackend&) {});
    return picture;
}

bool isOneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

// The program on an X server of its own, its first frame shown 1:1, focused, the pointer on
// the bench: as a pupil finds it.
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<XServer>(screenW, screenH);
        program = std::make_unique<ChildProcess>(OPTIK_PROGRAM, server->name());
        window = findWindow(*server, "optikbank", program->pid(), patience);
        ASSERT_NE(window, 0u) << "no window appeared; stderr: " << program->errorOutput();
        placeWindow(*server, window, 0, 0, pageW, pageH);
        expectPicture(firstFrame(), "first frame");
        giveFocus(*server, window);
        movePointer(*server, window, onTheBench.x, onTheBench.y);
    }

    void expectPicture(const Picture& expected, const std::string& what, int width = pageW,
                       int height = pageH)
    {
        auto shown = waitForPicture(*server, window, width, height, expected, patience);
        EXPECT_EQ(describeDifference(shown, expected, width), "equal") << what;
    }

    // Waits until the window shows something other than before; the time it took.
    double waitForChangeFrom(const Picture& before)
    {
        double start = secondsNow();
        double deadline = start + patience.count() / 1000.0;
        while (capture(*server, window, 0, 0, pageW, pageH) == before && secondsNow() < deadline)
            std::this_thread::sleep_for(Millis(2));
        return secondsNow() - start;
    }

    // Clicks the info button and waits until the card is shown; the card's picture.
    Picture showCard()
    {
        movePointer(*server, window, infoButton.x, infoButton.y);
        clickButton(*server, 1);
        waitForChangeFrom(firstFrame());
        cardSeen = secondsNow();
        movePointer(*server, window, onTheBench.x, onTheBench.y);
        Picture card = capture(*server, window, 0, 0, pageW, pageH);
        EXPECT_NE(card, firstFrame()) << "the info card did not appear";
        return card;
    }

    bool viewable() { return findWindow(*server, "optikbank", program->pid(), Millis(0)) != 0; }

    // Ends with "e" and status 0 within a bounded wait; the seconds until the program closed
    // its window, its own sign that it answered.
    double quitWithE()
    {
        double sent = secondsNow();
        pressKey(*server, "e");
        const double deadline = sent + patience.count() / 1000.0;
        while (viewable() && secondsNow() < deadline) std::this_thread::sleep_for(Millis(1));
        double took = secondsNow() - sent;
        auto status = program->waitExit(patience);
        EXPECT_TRUE(status.has_value()) << "the program did not end on the key e";
        if (status) {
            EXPECT_EQ(*status, 0);
        }
        return took;
    }

    std::unique_ptr<XServer> server;
    std::unique_ptr<ChildProcess> program;
    XWindowId window = 0;
    double cardSeen = 0;  // when showCard first saw the card
};

// --- the display goes away --------------------------------------------------------------

enum class Activity { waiting, drawing, holdingTheCard };

std::string nameOf(Activity activity)
{
    switch (activity) {
    case Activity::waiting: return "Waiting";
    case Activity::drawing: return "Drawing";
    default: return "HoldingTheCard";
    }
}

struct DisplayLoss {
    Activity activity;
    int signal;  // what ends the X server: SIGTERM at a logout, SIGKILL in a crash
};

std::string nameOf(const DisplayLoss& loss)
{
    return nameOf(loss.activity) + (loss.signal == SIGKILL ? "ServerKilled" : "ServerEnded");
}

void PrintTo(const DisplayLoss& loss, std::ostream* os) { *os << nameOf(loss); }

class DisplayGone : public FaultTest, public ::testing::WithParamInterface<DisplayLoss> {
protected:
    // Puts the program into the activity, as far as the outside can tell.
    void enter(Activity activity)
    {
        if (activity == Activity::holdingTheCard) showCard();
        if (activity != Activity::drawing) return;
        // A burst of keys, each of which the program answers with a new frame.
        std::vector<const char*> keys(200);
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = i % 2 ? "g" : "k";
        pressKeys(*server, keys);
    }
};

TEST_P(DisplayGone, EndsAtOnceWithOneLineAndStatusOne)
{
    const DisplayLoss loss = GetParam();
    enter(loss.activity);
    const std::string display = server->name();
    double ending = secondsNow();
    server->end(loss.signal);
    double ended = secondsNow();
    std::cout << "the X server took " << (ended - ending) * 1000 << " ms to end\n";
    // The program's own sign that it noticed: its line on stderr.
    const double deadline = ended + patience.count() / 1000.0;
    while (program->errorOutput().empty() && secondsNow() < deadline) std::this_thread::sleep_for(Millis(1));
    const double said = secondsNow() - ended;
    auto status = program->waitExit(patience);
    double took = secondsNow() - ended;
    ASSERT_TRUE(status.has_value()) << "still running " << patience.count() << " ms after the display went away";
    std::cout << "display lost while " << nameOf(loss.activity) << ": said so after " << said * 1000
              << " ms, ended after " << took * 1000 << " ms, status " << *status << "\n";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(program->dumpedCore());
    EXPECT_LE(said, endLimitSeconds);
    EXPECT_LE(took, goneLimitSeconds);
    const std::string error = program->errorOutput();
    EXPECT_TRUE(isOneLine(error)) << error;
    EXPECT_NE(error.find("display " + display), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DisplayGone,
    ::testing::Values(DisplayLoss{Activity::waiting, SIGTERM}, DisplayLoss{Activity::waiting, SIGKILL},
                      DisplayLoss{Activity::drawing, SIGTERM}, DisplayLoss{Activity::drawing, SIGKILL},
                      DisplayLoss{Activity::holdingTheCard, SIGTERM},
                      DisplayLoss{Activity::holdingTheCard, SIGKILL}),
    [](const auto& info) { return nameOf(info.param); });

// --- hang-up and termination --------------------------------------------------------------

struct SignalCase {
    int signal;
    bool duringTheCard;
};

std::string nameOf(const SignalCase& c)
{
    std::string name = c.signal == SIGHUP ? "Hangup" : c.signal == SIGTERM ? "Terminate" : "Interrupt";
    return name + (c.duringTheCard ? "DuringTheCard" : "Waiting");
}

void PrintTo(const SignalCase& c, std::ostream* os) { *os << nameOf(c); }

class Signalled : public FaultTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(Signalled, EndsAtOnceAsEndedByTheSignal)
{
    const SignalCase c = GetParam();
    if (c.duringTheCard) showCard();
    double sent = secondsNow();
    program->signal(c.signal);
    auto status = program->waitExit(patience);
    double took = secondsNow() - sent;
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 128 + c.signal);
    EXPECT_FALSE(program->dumpedCore());
    EXPECT_LE(took, goneLimitSeconds);
}

INSTANTIATE_TEST_SUITE_P(Faults, Signalled,
                         ::testing::Values(SignalCase{SIGHUP, false}, SignalCase{SIGTERM, false},
                                           SignalCase{SIGINT, false}, SignalCase{SIGHUP, true},
                                           SignalCase{SIGTERM, true}, SignalCase{SIGINT, true}),
                         [](const auto& info) { return nameOf(info.param); });

// --- minimised and restored -------------------------------------------------------------

// Minimised for a while (the fault lasts that long), then restored and active again.
class Minimised : public FaultTest {
protected:
    void minimiseFor(Millis duration)
    {
        minimiseWindow(*server, window);
        EXPECT_FALSE(viewable());
        std::this_thread::sleep_for(duration);
        restoreWindow(*server, window);
        giveFocus(*server, window);
        movePointer(*server, window, onTheBench.x, onTheBench.y);
    }
};

TEST_F(Minimised, InNormalUseTheRestoredWindowShowsTheCurrentPictureAndGoesOn)
{
    auto afterG = headlessPicture([](HeadlessBackend& b) { b.typeKey("g", 0); });
    auto afterGG = headlessPicture([](HeadlessBackend& b) { typeKeys(b, "gg", 0); });
    pressKey(*server, "g");
    expectPicture(afterG, "after the key g");
    minimiseFor(Millis(500));
    expectPicture(afterG, "restored");
    pressKey(*server, "g");
    expectPicture(afterGG, "after a second g");
}

// Restored during the hold, the window shows the card exactly as before, and the hold still
// ends five seconds after it began.
TEST_F(Minimised, DuringTheCardsHoldTheHoldStillEndsAfterFiveSeconds)
{
    Picture card = showCard();
    minimiseFor(Millis(1000));
    expectPicture(card, "the card, restored");
    waitForChangeFrom(card);
    double held = secondsNow() - cardSeen;
    expectPicture(firstFrame(), "the frame after the card");
    std::cout << "card held " << held * 1000 << " ms (minimised for 1 s of it)\n";
    EXPECT_GE(held, 4.8);
}

// The hold ends while the window is minimised: restored, it shows the frame after the card.
TEST_F(Minimised, ThroughTheEndOfTheHoldTheRestoredWindowShowsTheFrameAfterIt)
{
    showCard();
    minimiseFor(Millis(6000));
    expectPicture(firstFrame(), "the frame after the card, restored");
}

TEST_F(Minimised, DuringTheCardsHoldAKeyStillEndsIt)
{
    auto afterG = headlessPicture([](HeadlessBackend& b) {
        clickAt(b, infoButton, 0);
        b.typeKey("g", 1000);
    });
    Picture card = showCard();
    minimiseFor(Millis(500));
    expectPicture(card, "the card, restored");
    pressKey(*server, "g");
    waitForChangeFrom(card);
    double held = secondsNow() - cardSeen;
    expectPicture(afterG, "the key ends the hold and acts");
    std::cout << "card held " << held * 1000 << " ms until the key\n";
    EXPECT_LT(held, 4.5) << "the key did not end the hold";
}

// --- a resize storm ---------------------------------------------------------------------

struct Size {
    int width;
    int height;
};

// Hundreds of sizes from 1 x 1 to larger than the screen, in a fixed order.
std::vector<Size> stormSizes()
{
    std::vector<Size> sizes{{1, 1}, {2, 1}, {1, 2}, {160, 120}, {799, 600}, {800, 599},
                            {1600, 1200}, {2400, 1800}, {screenW + 700, screenH + 500}};
    unsigned state = 20261215;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    while (sizes.size() < 400) sizes.push_back({1 + next(screenW + 800), 1 + next(screenH + 600)});
    return sizes;
}

using ResizeStorm = FaultTest;

// Memory is bounded: the peak stays within what the largest window needs, and storms do not
// each leave more behind. The C library may keep one large picture's worth after any storm
// (its threshold for giving memory back rises with the largest block freed), so growth is a
// fault only when it comes with every storm: of three storms after the first, one may grow.
TEST_F(ResizeStorm, EndsExactAtOneToOneWithMemoryBounded)
{
    auto afterG = headlessPicture([](HeadlessBackend& b) { b.typeKey("g", 0); });
    const long before = program->residentKiB();
    long after[3] = {0, 0, 0};
    for (long& left : after) {
        for (Size size : stormSizes()) placeWindow(*server, window, 0, 0, size.width, size.height);
        placeWindow(*server, window, 0, 0, pageW, pageH);
        expectPicture(firstFrame(), "back at 800 x 600");
        left = program->residentKiB();
    }
    const long peak = program->residentPeakKiB();
    std::cout << "resident memory: " << before / 1024 << " MiB before the storms, " << after[0] / 1024
              << " MiB after the first 400 sizes, " << after[1] / 1024 << " MiB after the second, "
              << after[2] / 1024 << " MiB after the third; peak " << peak / 1024 << " MiB\n";
    EXPECT_LT(peak - before, 256 * 1024) << "KiB";
    EXPECT_LT(std::min(after[1] - after[0], after[2] - after[1]), 16 * 1024)
        << "KiB: memory grows with every storm";
    giveFocus(*server, window);
    pressKey(*server, "g");
    expectPicture(afterG, "the key g after the storms");
}

// --- a key flood ------------------------------------------------------------------------

using KeyFlood = FaultTest;

// Thousands of keys at once: the program keeps up or drops the oldest, stays small, and
// answers "e" at once afterwards.
TEST_F(KeyFlood, ABurstOfThousandsOfKeysLeavesItAnsweringE)
{
    const long before = program->residentPeakKiB();
    std::vector<const char*> keys(5000);
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = i % 3 ? "g" : "k";
    pressKeys(*server, keys);
    // The picture comes to rest when the program has worked through what it kept.
    Picture last;
    for (Picture now = capture(*server, window, 0, 0, pageW, pageH); now != last;) {
        last = now;
        std::this_thread::sleep_for(Millis(300));
        now = capture(*server, window, 0, 0, pageW, pageH);
    }
    const long peak = program->residentPeakKiB();
    std::cout << "resident memory peak: " << before / 1024 << " MiB before 5000 keys, " << peak / 1024
              << " MiB after\n";
    EXPECT_LT(peak - before, 64 * 1024) << "KiB";
    double took = quitWithE();
    std::cout << "the key e after the burst closed the window after " << took * 1000 << " ms\n";
    EXPECT_LE(took, endLimitSeconds);
}

// While the program is stopped, 2000 keys "k" and then 15 keys "g" arrive. The buffer keeps
// the newest fifteen: the picture is that of the fifteen "g" alone.
TEST_F(KeyFlood, TheBufferKeepsTheNewestFifteenKeys)
{
    auto fifteenG = headlessPicture([](HeadlessBackend& b) { typeKeys(b, std::string(15, 'g'), 0); });
    std::vector<const char*> keys(2000, "k");
    keys.insert(keys.end(), 15, "g");
    program->signal(SIGSTOP);
    pressKeys(*server, keys);
    program->signal(SIGCONT);
    expectPicture(fifteenG, "the newest fifteen keys");
    quitWithE();
}

// A key held down for seconds repeats; the program follows and answers "e" at once.
TEST_F(KeyFlood, AutoRepeatHeldForSecondsLeavesItAnsweringE)
{
    auto tallest = headlessPicture([](HeadlessBackend& b) { typeKeys(b, std::string(60, 'g'), 0); });
    keyEvent(*server, "g", true);
    // The fault itself: the key held four seconds, some 80 repeats after the X server's
    // first delay of 660 ms at 25 a second; 50 take the object from 100 to its largest, 200.
    std::this_thread::sleep_for(Millis(4000));
    keyEvent(*server, "g", false);
    expectPicture(tallest, "the object grown to its largest by the repeated key");
    double took = quitWithE();
    std::cout << "the key e after 4 s of auto-repeat closed the window after " << took * 1000 << " ms\n";
    EXPECT_LE(took, endLimitSeconds);
}

// --- focus and presses ------------------------------------------------------------------

// Each case: real input around one press of the left button, the program either running or
// stopped while it happens (then it sees the whole sequence in one batch of events), and
// whether the press counts. The key g afterwards shows that no other click was counted.
struct PressCase {
    const char* name;
    bool stopped;
    bool counts;
    void (*input)(XServer&, XWindowId);
};

void pressOnObjectRight(XServer& x, XWindowId w)
{
    movePointer(x, w, objectRight.x, objectRight.y);
    buttonEvent(x, 1, true);
}

const PressCase pressCases[] = {
    {"FocusLostAndRegainedDuringThePress", false, true,
     [](XServer& x, XWindowId w) {
         pressOnObjectRight(x, w);
         takeFocusAway(x);
         giveFocus(x, w);
         buttonEvent(x, 1, false);
     }},
    {"FocusLostAndRegainedDuringThePressSeenInOneBatch", true, true,
     [](XServer& x, XWindowId w) {
         pressOnObjectRight(x, w);
         takeFocusAway(x);
         giveFocus(x, w);
         buttonEvent(x, 1, false);
     }},
    {"FocusLostDuringThePressAndReleasedElsewhere", true, true,
     [](XServer& x, XWindowId w) {
         pressOnObjectRight(x, w);
         takeFocusAway(x);
         movePointer(x, w, beyondTheWindow.x, beyondTheWindow.y);
         buttonEvent(x, 1, false);
         giveFocus(x, w);
     }},
    {"PressOutsideReleasedInside", false, false,
     [](XServer& x, XWindowId w) {
         movePointer(x, w, beyondTheWindow.x, beyondTheWindow.y);
         buttonEvent(x, 1, true);
         movePointer(x, w, objectRight.x, objectRight.y);
         buttonEvent(x, 1, false);
     }},
    {"PressOutsideReleasedInsideSeenInOneBatch", true, false,
     [](XServer& x, XWindowId w) {
         movePointer(x, w, beyondTheWindow.x, beyondTheWindow.y);
         buttonEvent(x, 1, true);
         movePointer(x, w, objectRight.x, objectRight.y);
         buttonEvent(x, 1, false);
     }},
    {"PressWhileInactiveReleasedAfterFocusCame", false, false,
     [](XServer& x, XWindowId w) {
         takeFocusAway(x);
         pressOnObjectRight(x, w);
         giveFocus(x, w);
         buttonEvent(x, 1, false);
     }},
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class Presses : public FaultTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Presses, CountOnlyWhatTheUserDidInTheActiveWindow)
{
    const PressCase c = GetParam();
    auto expected = headlessPicture([&c](HeadlessBackend& b) {
        if (c.counts) clickAt(b, objectRight, 0);
        b.typeKey("g", 1000);
    });
    if (c.stopped) program->signal(SIGSTOP);
    c.input(*server, window);
    if (c.stopped) program->signal(SIGCONT);
    giveFocus(*server, window);
    movePointer(*server, window, onTheBench.x, onTheBench.y);
    if (c.counts)
        expectPicture(headlessPicture([](HeadlessBackend& b) { clickAt(b, objectRight, 0); }),
                      "one click");
    // The key after the press: its picture tells that no other click was counted.
    pressKey(*server, "g");
    expectPicture(expected, c.counts ? "one click and the key g" : "the key g alone");
}

INSTANTIATE_TEST_SUITE_P(Faults, Presses, ::testing::ValuesIn(pressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- buttons held where the loop has no pause of its own ------------------------------------

// Each case holds buttons for a while where no click pass pauses the loop (a right or middle
// button, two buttons, the left one dragged off the window): the program must not spin
// meanwhile, and afterwards it goes on as if nothing had been held.
const HeldCase heldCases[] = {
    {"Right", {3}, false},
    {"Middle", {2}, false},
    {"LeftAndRight", {1, 3}, false},
    {"LeftDraggedOffTheWindow", {1}, true},
};

class HeldButtons : public FaultTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldButtons, TakeNoProcessorWhileHeld)
{
    HeldCost cost = costWhileHeld(*server, window, program->pid(), GetParam(), beyondTheWindow.x,
                                  beyondTheWindow.y);
    EXPECT_LT(cost.share, heldShareLimit);
    EXPECT_LT(cost.wakeUpsPerSecond, heldWakeUpLimit(1));

    movePointer(*server, window, onTheBench.x, onTheBench.y);
    pressKey(*server, "g");
    expectPicture(headlessPicture([](HeadlessBackend& b) { b.typeKey("g", 0); }), "the key g after");
}

INSTANTIATE_TEST_SUITE_P(Faults, HeldButtons, ::testing::ValuesIn(heldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- not enough memory, a nonsense environment -------------------------------------------

struct StartCase {
    const char* name;
    ChildSettings settings;
    const char* cause;  // what the one line must name
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class BadStart : public ::testing::TestWithParam<StartCase> {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(1024, 768); }
    static void TearDownTestSuite() { server.reset(); }
    static inline std::unique_ptr<XServer> server;
};

TEST_P(BadStart, SaysWhyInOneLineAndEndsWithStatusOne)
{
    const StartCase& c = GetParam();
    ChildProcess program(OPTIK_PROGRAM, server->name(), c.settings);
    auto status = program.waitExit(patience);
    ASSERT_TRUE(status.has_value()) << "the program started although it should not";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(program.dumpedCore());
    const std::string error = program.errorOutput();
    EXPECT_TRUE(isOneLine(error)) << error;
    EXPECT_LT(error.size(), 400u) << "quoted values are cut";
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
}

using Env = std::pair<std::string, std::optional<std::string>>;

// Below 27 MiB the system's loader cannot even map the program's libraries (SDL's, and ATK's
// with GLib for the screen-reader layer: about 26 MiB); it says so in one line itself and ends
// with status 127, before the program runs.
INSTANTIATE_TEST_SUITE_P(
    NotEnoughMemory, BadStart,
    ::testing::Values(StartCase{"Limit27MiB", {{}, 27}, "not enough memory"},
                      StartCase{"Limit64MiB", {{}, 64}, "not enough memory"},
                      StartCase{"Limit256MiB", {{}, 256}, "not enough memory"},
                      StartCase{"Limit416MiB", {{}, 416}, "not enough memory"},
                      StartCase{"Limit608MiB", {{}, 608}, "not enough memory"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    NonsenseEnvironment, BadStart,
    ::testing::Values(
        StartCase{"VideoDriverNamingNoDriver", {{Env{"SDL_VIDEODRIVER", "nonsense"}}, 0}, "SDL_VIDEODRIVER"},
        StartCase{"VideoDriversNamingNoDriver", {{Env{"SDL_VIDEODRIVER", "x12,wayl"}}, 0}, "SDL_VIDEODRIVER"},
        StartCase{"DisplayWithoutNumber", {{Env{"DISPLAY", "nonsense"}}, 0}, "DISPLAY=nonsense"},
        StartCase{"DisplayOfColons", {{Env{"DISPLAY", "::::"}}, 0}, "DISPLAY=::::"},
        StartCase{"DisplayNumberNotANumber", {{Env{"DISPLAY", ":abc"}}, 0}, "DISPLAY=:abc"},
        StartCase{"DisplayScreenThatIsNotThere", {{Env{"DISPLAY", ":0.99"}}, 0}, "DISPLAY=:0.99"},
        StartCase{"EmptyVideoDriverAndNoDisplay",
                  {{Env{"SDL_VIDEODRIVER", ""}, Env{"DISPLAY", ":7x"}}, 0}, "DISPLAY=:7x"},
        StartCase{"DisplayOf64KiB", {{Env{"DISPLAY", ":" + std::string(65536, '9')}}, 0}, "DISPLAY=:999"},
        StartCase{"VideoDriverOf64KiB", {{Env{"SDL_VIDEODRIVER", std::string(65536, 'w')}}, 0}, "www\u2026 names"}),
    [](const auto& info) { return std::string(info.param.name); });

// The one line names the display system that failed, as the video driver SDL tried saw it,
// never another one the environment also names. Each start gets an empty runtime folder of
// its own, where no Wayland compositor listens.
struct SystemCase {
    const char* name;
    std::vector<Env> environment;
    const char* named;
    const char* notNamed;
};

void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }

class FailedDisplaySystem : public ::testing::TestWithParam<SystemCase> {
protected:
    static void SetUpTestSuite() { server = std::make_unique<XServer>(1024, 768); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        char folder[] = "/tmp/optik-faults-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtime = folder;
    }
    void TearDown() override { std::filesystem::remove_all(runtime); }

    static inline std::unique_ptr<XServer> server;
    std::string runtime;
};

TEST_P(FailedDisplaySystem, IsNamedInTheOneLine)
{
    const SystemCase& c = GetParam();
    ChildSettings settings;
    settings.environment = c.environment;
    settings.environment.push_back({"XDG_RUNTIME_DIR", runtime});
    ChildProcess program(OPTIK_PROGRAM, server->name(), settings);
    const std::optional<int> status = program.waitExit(patience);
    ASSERT_TRUE(status.has_value()) << "the program started although it should not";
    EXPECT_EQ(*status, 1);
    const std::string error = program.errorOutput();
    EXPECT_TRUE(isOneLine(error)) << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(error.find(c.notNamed), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    NonsenseEnvironment, FailedDisplaySystem,
    ::testing::Values(
        SystemCase{"WaylandDriverWithoutWayland", {Env{"SDL_VIDEODRIVER", "wayland"}},
                   "the Wayland display (WAYLAND_DISPLAY is not set) cannot be reached", "DISPLAY=:"},
        SystemCase{"WaylandDriverWithoutItsCompositor",
                   {Env{"SDL_VIDEODRIVER", "wayland"}, Env{"WAYLAND_DISPLAY", "wayland-9"}},
                   "the Wayland display WAYLAND_DISPLAY=wayland-9 cannot be reached", "DISPLAY=:"},
        SystemCase{"WaylandDisplayAloneWithoutItsCompositor",
                   {Env{"WAYLAND_DISPLAY", "wayland-9"}, Env{"DISPLAY", std::nullopt}},
                   "the Wayland display WAYLAND_DISPLAY=wayland-9 cannot be reached", "X display"},
        SystemCase{"DriverNamedInCapitals", {Env{"SDL_VIDEODRIVER", "X11"}, Env{"DISPLAY", ":0.99"}},
                   "the X display DISPLAY=:0.99 cannot be reached", "names no video driver"},
        SystemCase{"BothDisplaysNamedAndNeitherThere",
                   {Env{"WAYLAND_DISPLAY", "wayland-9"}, Env{"DISPLAY", ":0.99"}},
                   "no display can be reached: the X display DISPLAY=:0.99, the Wayland display "
                   "WAYLAND_DISPLAY=wayland-9",
                   "SDL_VIDEODRIVER"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
