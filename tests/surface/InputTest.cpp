// Keys, mouse, timed waits, the end of the process and the opening of the window, on the
// headless backend's virtual clock.
#include <gtest/gtest.h>

#include "tests/support/HeadlessSurface.h"

namespace {

using InputTest = HeadlessSurface;

TEST_F(InputTest, KeyDuringALongWaitEndsItAndIsTheNextKey)
{
    backend.typeKey("x", 1200);
    timedWait(5000);
    // The wait looks for keys between slices, so it may end a little after the key arrives, here
    // within 50 ms.
    EXPECT_GE(backend.milliseconds(), 1200u);
    EXPECT_LE(backend.milliseconds(), 1250u);
    EXPECT_EQ(readKey(), "x");
    EXPECT_EQ(readKey(), "");
}

TEST_F(InputTest, WaitsRunFullWithoutANewKey)
{
    struct Case {
        const char* name;
        int wait;
        std::uint64_t keyAt;  // 0: no key
        bool mouseMoves;
        bool readBefore;
        // A reading of the virtual clock, not a duration: with a key read at 1 ms, a full wait of
        // 5000 ends at 5001.
        std::uint64_t endsAt;
    };
    // A wait of 99 never looks for keys. One of 120 looks at 50 ms, so a key at 50 ends it there,
    // while one at 90 comes too late to be noticed and the wait runs to 120.
    const Case cases[] = {
        {"no input", 5000, 0, false, false, 5000},
        {"mouse only", 5000, 0, true, false, 5000},
        {"key after the wait", 5000, 7000, false, false, 5000},
        {"key read before the wait", 5000, 1, false, true, 5001},
        {"short wait is unchecked", 99, 10, false, false, 99},
        {"last 50 ms are unchecked", 120, 90, false, false, 120},
        {"checked before each slice", 120, 50, false, false, 50},
    };
    for (const Case& c : cases) {
        // Each case starts with its clock at zero and no keys left over from the case before.
        HeadlessBackend fresh;
        attachBackend(&fresh);
        openSurface(800, 600, 32, 4);
        if (c.keyAt) fresh.typeKey("k", c.keyAt);
        // Reading moves the virtual clock on to the key's arrival, so the wait below starts at 1
        // ms.
        if (c.readBefore) {
            EXPECT_EQ(readKey(), "k");
        }
        if (c.mouseMoves) fresh.setMouse({5, 5, 0, 1, 0}, 1000);
        std::uint64_t start = fresh.milliseconds();
        timedWait(c.wait);
        EXPECT_EQ(fresh.milliseconds() - start + (c.readBefore ? 1 : 0), c.endsAt) << c.name;
        // Must come before the end of the loop body, where fresh is destroyed while the surface
        // would still point to it.
        attachBackend(&backend);
    }
}

TEST_F(InputTest, KeyArrivedBeforeTheWaitEndsItAtOnceAndOnlyOnce)
{
    backend.typeKey("a");
    // The wait only notices the key and leaves it in the buffer, so readKey still returns it at
    // the end.
    timedWait(5000);
    EXPECT_EQ(backend.milliseconds(), 0u);
    timedWait(5000);  // the key was seen by the first wait's check
    EXPECT_EQ(backend.milliseconds(), 5000u);
    EXPECT_EQ(readKey(), "a");
}

TEST_F(InputTest, KeyBufferKeepsTheNewestFifteen)
{
    // The keys are "a" to "q"; with room for fifteen, the two oldest, "a" and "b", are dropped.
    for (int i = 0; i < 17; ++i) backend.typeKey(std::string(1, static_cast<char>('a' + i)), 10);
    std::string read;
    for (std::string key = readKey(); !key.empty(); key = readKey()) read += key;
    EXPECT_EQ(read, "cdefghijklmnopq");
}

// An auto-repeat of a held key does not end a wait; a press does.
TEST_F(InputTest, OnlyAPressEndsAWait)
{
    backend.typeRepeat("x", 1000);
    backend.typeKey("y", 3000);
    // The repeat at 1000 is passed over and the press at 3000 ends the wait, but both are buffered
    // in order of arrival and the repeat keeps its mark.
    timedWait(5000);
    EXPECT_EQ(backend.milliseconds(), 3000u);
    const ArrivedKey first = readArrivedKey();
    EXPECT_EQ(first.key, "x");
    EXPECT_TRUE(first.repeat);
    const ArrivedKey second = readArrivedKey();
    EXPECT_EQ(second.key, "y");
    EXPECT_FALSE(second.repeat);
}

// A key put back goes first, keeps its mark, is no new arrival, and on a full buffer the
// newest key makes room for it.
TEST_F(InputTest, AKeyPutBackIsTheNextKey)
{
    backend.typeKey("a", 0);
    backend.typeKey("b", 0);
    ArrivedKey a = readArrivedKey();
    // The key put back last is read first: "r" and then "a" go back, so the order is "a", "r",
    // "b".
    unreadKey({"r", true});
    unreadKey(std::move(a));
    timedWait(200);  // nothing new arrived: the wait runs full
    EXPECT_EQ(backend.milliseconds(), 200u);
    EXPECT_EQ(readArrivedKey().key, "a");
    const ArrivedKey r = readArrivedKey();
    EXPECT_EQ(r.key, "r");
    EXPECT_TRUE(r.repeat);
    EXPECT_EQ(readKey(), "b");

    // The keys "c" to "q" fill the buffer. Taking "c" leaves fourteen, "z" makes fifteen again,
    // and putting "c" back pushes out "z", the newest, instead of an older key.
    for (int i = 0; i < 15; ++i) backend.typeKey(std::string(1, static_cast<char>('c' + i)), 300);
    const std::string c = readKey();  // all fifteen arrive; "c" is taken
    backend.typeKey("z", 300);
    pollMouse();  // "z" arrives: the buffer is full again
    unreadKey({c, false});
    std::string read;
    for (std::string key = readKey(); !key.empty(); key = readKey()) read += key;
    EXPECT_EQ(read, "cdefghijklmnopq");
}

TEST_F(InputTest, SpecialKeysArriveAsTwoBytes)
{
    backend.typeKey(std::string("\xFF") + "H");
    backend.typeKey(std::string("\xFF") + "k");
    // Both bytes come from one readKey call, as one key.
    EXPECT_EQ(readKey(), std::string("\xFF") + "H");
    EXPECT_EQ(readKey(), std::string("\xFF") + "k");
}

TEST_F(InputTest, MouseStatesArriveInScriptOrderAndNoClickIsLost)
{
    // Until the script sets a mouse state, position and buttons read -1.
    MouseState away = pollMouse();
    EXPECT_EQ(away.x, -1);
    EXPECT_EQ(away.buttons, -1);
    backend.setMouse({100, 200, 0, 1, 0}, 500);
    backend.setMouse({100, 200, 0, 0, 0}, 500);  // released within the same poll
    backend.setMouse({300, 310, 0, 2, 0}, 900);
    // The poll moves the clock to 500 and returns the press, although the release has the same
    // time; the next poll already gives the state set for 900.
    MouseState click = pollMouse();
    EXPECT_EQ(backend.milliseconds(), 500u);
    EXPECT_EQ(click.x, 100);
    EXPECT_EQ(click.y, 200);
    EXPECT_EQ(click.buttons, 1);
    MouseState right = pollMouse();
    EXPECT_EQ(right.x, 300);
    EXPECT_EQ(right.buttons, 2);
}

TEST_F(InputTest, PollingPastTheScriptStalls)
{
    backend.setStallLimit(3);
    backend.typeKey("e", 100);
    EXPECT_EQ(readKey(), "e");
    // The script has run out after "e", so five more reads exceed the limit of three and end in an
    // exception instead of an endless loop.
    EXPECT_THROW(
        {
            for (int i = 0; i < 5; ++i) readKey();
        },
        HeadlessStalled);
}

TEST_F(InputTest, EndProcessEndsThroughTheBackend)
{
    // The headless backend throws ProcessEnded with the exit code, which lets the test go on; FAIL
    // is reached only if the call returns.
    try {
        endProcess(7);
        FAIL() << "endProcess returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 7);
    }
}

TEST_F(InputTest, WindowTitleIsTheProgramFileNameLessItsExtension)
{
    EXPECT_EQ(backend.title(), "optikbank");
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/games/optikbank", "optikbank"}, {"build/linse.bin", "linse"}, {"C:\\bank\\OPTIK.EXE", "OPTIK"}};
    // Both kinds of slash end the directory part, and the extension goes whatever its case. The
    // window is opened again for each name before the title is read.
    for (const auto& [path, title] : cases) {
        setProgramName(path);
        openSurface(800, 600, 32, 4);
        EXPECT_EQ(backend.title(), title);
    }
    // The program name outlives the fixture, and other tests expect this one in the title and in
    // the error message.
    setProgramName("optikbank");
}

TEST_F(InputTest, WindowThatCannotOpenEndsWithStatusOne)
{
    backend.refuseOpen("no display");
    testing::internal::CaptureStderr();
    // Starts at a value other than the expected status, so an openSurface that simply returned
    // would fail the last check.
    int code = -1;
    try {
        openSurface(800, 600, 32, 4);
    } catch (const ProcessEnded& ended) {
        code = ended.code;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "optikbank: cannot open the window: no display\n");
    EXPECT_EQ(code, 1);
}

}  // namespace
