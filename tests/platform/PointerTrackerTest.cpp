// The pointer as the program's polls see it, fed as the backends feed it: the desktop and
// Windows windows press and release single buttons, the browser page tells the buttons held
// after each event (follow) and forgets unseen presses when it is hidden.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/PointerTracker.h"
#include "surface/KeyBuffer.h"

namespace {

// Bits of one mask, or-ed when buttons are down together: left | right is 3. In a reading, 0 means
// the pointer is there with nothing held, while -1 means there is no pointer to read.
constexpr int left = 1;
constexpr int right = 2;
constexpr int middle = 4;

using Reading = PointerTracker::Reading;

// All four fields are checked because the program's side may look at any one of them: buttons must
// be -1 here, not 0, or an absent pointer would pass for an idle one.
void expectOutside(const Reading& r)
{
    EXPECT_FALSE(r.seen);
    EXPECT_EQ(r.x, -1);
    EXPECT_EQ(r.y, -1);
    EXPECT_EQ(r.buttons, -1);
}

// Kind and the pressed flag are left out; tests that depend on them keep the Reading and check
// those fields themselves.
void expectSeen(const Reading& r, int x, int y, int buttons)
{
    EXPECT_TRUE(r.seen);
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.buttons, buttons);
}

// The browser page hidden or without the focus.
void setActive(PointerTracker& pointer, bool active)
{
    pointer.setFocused(active);
    // Losing the focus releases held buttons but keeps a press that no poll has seen yet, so the
    // hidden page has to drop that press separately.
    if (!active) pointer.dropPress();
}

// A press is refused without the focus, and a pointer that is not inside reads as outside, so both
// are set before the first move. Tests about inactive windows build their own tracker instead.
PointerTracker activeWindowWithPointerAt(int x, int y)
{
    PointerTracker pointer;
    pointer.setFocused(true);
    pointer.setInside(true);
    pointer.moveTo(PointerKind::mouse, x, y);
    return pointer;
}

// --- the window's press and release ------------------------------------------------------

TEST(PointerTracker, PressAndReleaseBetweenTwoPollsIsSeenByTheFirstPollOnly)
{
    // The press stores its own place, 100,120. The release and the move to 300,301 change only the
    // current state, which the second poll after the press reads.
    PointerTracker pointer = activeWindowWithPointerAt(10, 10);
    expectSeen(pointer.take(), 10, 10, 0);
    EXPECT_TRUE(pointer.press(PointerKind::mouse, left, 100, 120));
    pointer.release(left);
    pointer.moveTo(300, 301);
    EXPECT_TRUE(pointer.pressPending());
    EXPECT_TRUE(pointer.buttonDown()) << "a press waiting for its poll keeps the loop going";
    expectSeen(pointer.take(), 100, 120, left);
    EXPECT_FALSE(pointer.buttonDown());
    expectSeen(pointer.take(), 300, 301, 0);
}

// Different buttons fit into one mask, so the second press joins the first instead of queuing:
// left then right gives 1 | 2 = 3, middle then left 4 | 1 = 5. Place and kind come from the later
// press.
TEST(PointerTracker, TwoPressesBetweenPollsAreSeenTogetherAtTheLastOnesPlace)
{
    struct Case {
        int first;
        int second;
        int seen;
    };
    for (Case c : std::vector<Case>{{left, right, left | right}, {middle, left, middle | left}}) {
        PointerTracker pointer = activeWindowWithPointerAt(0, 0);
        pointer.press(PointerKind::mouse, c.first, 100, 120);
        pointer.release(c.first);
        pointer.press(PointerKind::touch, c.second, 5, 6);
        pointer.release(c.second);
        Reading r = pointer.take();
        expectSeen(r, 5, 6, c.seen);
        EXPECT_EQ(r.kind, PointerKind::touch);
        expectSeen(pointer.take(), 5, 6, 0);  // seen once only
    }
}

// The same button pressed again would vanish in a merged mask, so the earlier tap is queued with
// its own place and kind. Two polls read the taps and a third reads the pointer at 7,8.
TEST(PointerTracker, TwoTapsOfOneButtonBetweenPollsAreSeenOnePollEachInTheirOrder)
{
    PointerTracker pointer = activeWindowWithPointerAt(0, 0);
    pointer.press(PointerKind::mouse, left, 100, 120);
    pointer.release(left);
    pointer.press(PointerKind::touch, left, 5, 6);
    pointer.release(left);
    pointer.moveTo(PointerKind::touch, 7, 8);
    Reading first = pointer.take();
    expectSeen(first, 100, 120, left);
    EXPECT_EQ(first.kind, PointerKind::mouse);
    EXPECT_TRUE(pointer.pressPending()) << "the second tap still waits: the loop must not idle";
    Reading second = pointer.take();
    expectSeen(second, 5, 6, left);
    EXPECT_EQ(second.kind, PointerKind::touch);
    EXPECT_FALSE(pointer.buttonDown());
    expectSeen(pointer.take(), 7, 8, 0);  // each tap seen once, then the buttons as they are
}

// A tap that is still held when the next poll comes goes on reading held, at the pointer.
TEST(PointerTracker, TapThenAHeldPressReadTheTapThenThePressThenTheHeldButton)
{
    PointerTracker pointer = activeWindowWithPointerAt(0, 0);
    pointer.press(PointerKind::mouse, left, 10, 10);
    pointer.release(left);
    pointer.press(PointerKind::mouse, left, 20, 20);
    // The second press is still unseen when the pointer moves on, so it must read at 20,20 first;
    // from the poll after that the held button follows the pointer to 30,30.
    pointer.moveTo(30, 30);
    expectSeen(pointer.take(), 10, 10, left);
    expectSeen(pointer.take(), 20, 20, left);
    expectSeen(pointer.take(), 30, 30, left);
    expectSeen(pointer.take(), 30, 30, left);
    pointer.release(left);
    expectSeen(pointer.take(), 30, 30, 0);
}

// A queued press reads with the buttons that were down with it: a tap of the right button
// while the left one is held is no left click alone.
TEST(PointerTracker, QueuedPressKeepsTheButtonsHeldWithIt)
{
    PointerTracker pointer = activeWindowWithPointerAt(0, 0);
    pointer.press(PointerKind::mouse, left, 1, 1);
    // This poll uses up the left press, so left is merely held from here on and the two right taps
    // below are the only presses waiting.
    expectSeen(pointer.take(), 1, 1, left);
    pointer.press(PointerKind::mouse, right, 2, 2);
    pointer.release(right);
    // Right repeats a button of the press still waiting, so that one is queued with its mask of 3.
    // Had the mask been taken at the time of the poll, right would already be missing from it.
    pointer.press(PointerKind::mouse, right, 3, 3);
    pointer.release(right);
    expectSeen(pointer.take(), 2, 2, left | right);
    expectSeen(pointer.take(), 3, 3, left | right);
    expectSeen(pointer.take(), 3, 3, left);
}

// The loop polls once per pass and pauses 150 ms after a pass that reads the left button;
// between its polls it spins. Taps come every `period` ms and last `hold` ms each; a press
// that lasts longer than a pause is a held button, seen again by every pass. Counts the
// passes that read the left button alone.
int clickPasses(int taps, int period, int hold)
{
    constexpr int pauseMs = 150;
    struct Event {
        int at;
        bool down;
    };
    // The replay below walks this list once from front to back, so it must be in time order: hold
    // may not exceed period, as in 40 of 41 ms or 155 of 160.
    std::vector<Event> events;
    for (int i = 0; i < taps; ++i) {
        events.push_back({i * period, true});
        events.push_back({i * period + hold, false});
    }
    PointerTracker pointer = activeWindowWithPointerAt(209, 330);
    std::size_t next = 0;
    int clicks = 0;
    // buttonDown also reports a press waiting for its poll, so the loop runs on after the last
    // event until queued taps are read. Ten taps 83 ms apart are all in by the pass at 750, but
    // the last is read at 1350.
    for (int now = 0; next < events.size() || pointer.buttonDown();) {
        // Everything that happened during a pause is delivered before the next poll. For taps 41
        // ms apart, the pass at 150 first gets the release at 40 and the whole second tap, 41 to
        // 81, and still has to read it.
        for (; next < events.size() && events[next].at <= now; ++next) {
            if (events[next].down)
                pointer.press(PointerKind::mouse, left, 209, 330);
            else
                pointer.release(left);
        }
        // The whole mask is compared, so a pass that reads left together with another button would
        // not count as a click and would not pause.
        if (pointer.take().buttons == left) {
            ++clicks;
            now += pauseMs;
        } else {
            now += 1;
        }
    }
    return clicks;
}

// Traced for 3 presses 160 ms apart, held 155 each: the passes at 0 and 150 read the first, the
// one at 300 the second, the one at 450 the third, and the one at 600 finds the button up. That
// makes 4.
TEST(PointerTracker, EveryTapActsOnceHoweverCloseAndAHeldButtonOncePerPause)
{
    struct Case {
        const char* what;
        int taps;
        int period;
        int hold;
        int clicks;
    };
    for (Case c : std::vector<Case>{
             {"10 taps, 9 a second", 10, 111, 40, 10},
             {"10 taps, 12 a second", 10, 83, 40, 10},
             {"2 taps a millisecond less than a pause apart", 2, 149, 40, 2},
             {"2 taps a pause apart", 2, 150, 40, 2},
             {"2 taps, the second pressed as the first is let go", 2, 41, 40, 2},
             {"10 taps slower than the loop", 10, 300, 40, 10},
             // Pressed at 0 and let go at 1000: seen at 0, 150, ... 900.
             {"one button held for a second", 1, 5000, 1000, 7},
             // Each held past the end of the pause that its press began: seen twice.
             {"3 presses held a little longer than a pause", 3, 160, 155, 4},
         }) {
        EXPECT_EQ(clickPasses(c.taps, c.period, c.hold), c.clicks) << c.what;
    }
}

// As many presses wait as keys do; a press beyond them drops the oldest.
TEST(PointerTracker, PressesBeyondTheQueueDropTheOldest)
{
    PointerTracker pointer = activeWindowWithPointerAt(0, 0);
    // Must exceed KeyBuffer::capacity + 1, or nothing would be dropped. Each tap is pressed at x =
    // its own number, so the places read back tell which taps survived.
    constexpr int taps = 20;
    for (int i = 0; i < taps; ++i) {
        pointer.press(PointerKind::mouse, left, i, 0);
        pointer.release(left);
    }
    std::vector<int> seenAt;
    for (Reading r = pointer.take(); r.buttons == left; r = pointer.take()) seenAt.push_back(r.x);
    // An ASSERT, since front() and back() on an empty vector are undefined. With n presses kept,
    // the places must run from 20 - n to 19: the oldest are lost and the newest stays.
    ASSERT_EQ(seenAt.size(), KeyBuffer::capacity + 1) << "the queue and the latched press";
    EXPECT_EQ(seenAt.front(), taps - static_cast<int>(seenAt.size()));
    EXPECT_EQ(seenAt.back(), taps - 1);
}

// No poll runs between press and release, so the program learns of the drag only through the
// latched press. It reads at 50,50 although the pointer has since left; the next poll reads
// outside.
TEST(PointerTracker, DragReleasedOutsideTheWindowEndsAndItsPressIsSeenWhereItHappened)
{
    PointerTracker pointer = activeWindowWithPointerAt(50, 50);
    pointer.press(PointerKind::mouse, left, 50, 50);
    pointer.moveTo(900, 50);
    pointer.setInside(false);
    pointer.release(left);
    expectSeen(pointer.take(), 50, 50, left);
    expectOutside(pointer.take());
    EXPECT_FALSE(pointer.buttonDown());
}

TEST(PointerTracker, HeldButtonFollowsThePointerUntilReleasedOrTakenBySystem)
{
    PointerTracker pointer = activeWindowWithPointerAt(0, 0);
    // One call may press several buttons at once; release then clears just the bits it names, so
    // dropping right turns 3 into 1.
    pointer.press(PointerKind::mouse, left | right, 1, 1);
    expectSeen(pointer.take(), 1, 1, left | right);
    pointer.moveTo(2, 3);
    expectSeen(pointer.take(), 2, 3, left | right);
    pointer.release(right);
    expectSeen(pointer.take(), 2, 3, left);
    // The buttons go but the pointer stays inside, so the reading is 0 at the same place and not
    // -1.
    pointer.releaseAll();
    expectSeen(pointer.take(), 2, 3, 0);
}

TEST(PointerTracker, PressIsLatchedOnlyWhileTheWindowIsActiveAndKeptWhenTheFocusGoes)
{
    // Built by hand because the focus must still be missing. The refused left press is not kept
    // for later either: the first reading below holds right alone.
    PointerTracker pointer;
    pointer.setInside(true);
    EXPECT_FALSE(pointer.press(PointerKind::mouse, left, 100, 120)) << "a press on an inactive window";
    EXPECT_FALSE(pointer.buttonDown());
    pointer.setFocused(true);
    EXPECT_FALSE(pointer.press(PointerKind::mouse, 0, 1, 1)) << "a button the program does not know";
    EXPECT_TRUE(pointer.press(PointerKind::mouse, right, 5, 6));
    pointer.setFocused(false);
    EXPECT_EQ(pointer.heldButtons(), 0) << "losing the focus ends every held button";
    // The right button is no longer held and the window has no focus, yet the latched press is
    // still delivered once. Only then does the missing focus show as outside.
    expectSeen(pointer.take(), 5, 6, right);
    expectOutside(pointer.take());
}

TEST(PointerTracker, PollSeesTheKindOfThePressNotOfALaterMove)
{
    PointerTracker pointer = activeWindowWithPointerAt(0, 0);
    pointer.press(PointerKind::pen, left, 7, 8);
    pointer.moveTo(PointerKind::mouse, 9, 9);
    EXPECT_EQ(pointer.take().kind, PointerKind::pen);
    EXPECT_EQ(pointer.take().kind, PointerKind::mouse);
}

TEST(PointerTracker, PollMapsOntoThePageAndOffThePictureReadsMinusOne)
{
    // Halves both coordinates, so 99,41 becomes 49,20 by integer division, and returns false from
    // x = 100 on to stand for a bar beside the picture.
    auto toPage = [](int x, int y, int& pageX, int& pageY) {
        pageX = x / 2;
        pageY = y / 2;
        return x < 100;
    };
    PointerTracker pointer = activeWindowWithPointerAt(99, 40);
    pointer.press(PointerKind::touch, left, 99, 41);
    MouseState m = pointer.poll(toPage);
    EXPECT_EQ(m.x, 49);
    EXPECT_EQ(m.y, 20);
    EXPECT_EQ(m.buttons, left);
    EXPECT_EQ(m.kind, PointerKind::touch);
    // Left is still held from the touch, so the mask would be 3, and toPage has already written 50
    // and 20. Its false result must override both the mask and the page place with -1.
    pointer.press(PointerKind::mouse, right, 100, 41);
    m = pointer.poll(toPage);
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -1);
    EXPECT_EQ(m.buttons, -1) << "a press off the picture acts nowhere";
}

// --- the browser page: buttons held after each event ----------------------------------------

TEST(PointerTracker, TapShorterThanAPollIsSeenOnceWhereItHappened)
{
    PointerTracker pointer;
    setActive(pointer, true);
    // follow is given the buttons now held, not what changed: going from 0 to left counts as a
    // press, and back to 0 as a release.
    pointer.follow(PointerKind::touch, true, 209, 330, left);
    pointer.follow(PointerKind::touch, true, 209, 330, 0);
    pointer.leave();
    Reading seen = pointer.take();
    expectSeen(seen, 209, 330, left);
    EXPECT_EQ(seen.kind, PointerKind::touch);
    expectOutside(pointer.take());
}

TEST(PointerTracker, HeldButtonIsSeenByEveryPollAtThePointer)
{
    PointerTracker pointer;
    setActive(pointer, true);
    pointer.follow(PointerKind::mouse, true, 10, 20, left);
    EXPECT_EQ(pointer.take().buttons, left);
    // The same mask again is a move and no second press, so the reading shows the new place with
    // left still held.
    pointer.follow(PointerKind::mouse, true, 11, 21, left);
    expectSeen(pointer.take(), 11, 21, left);
    EXPECT_TRUE(pointer.buttonDown());
    pointer.follow(PointerKind::mouse, true, 11, 21, 0);
    EXPECT_EQ(pointer.take().buttons, 0);
    EXPECT_FALSE(pointer.buttonDown());
}

TEST(PointerTracker, ButtonsBeyondTheThreeAreNoneOfTheProgramsAndTheLeaveReleasesTheRest)
{
    PointerTracker pointer;
    setActive(pointer, true);
    // 8 | 16 shares no bit with left, right or middle, so nothing is pressed. In the next event 8
    // | 4 is cut down to 4.
    pointer.follow(PointerKind::mouse, true, 10, 20, 8 | 16);
    EXPECT_FALSE(pointer.buttonDown());
    pointer.follow(PointerKind::mouse, true, 10, 20, 8 | middle);
    expectSeen(pointer.take(), 10, 20, middle);
    // No event with buttons 0 came before the leave, so there is no place of release to show and
    // the next poll reads outside at once.
    pointer.leave();
    EXPECT_FALSE(pointer.buttonDown());
    expectOutside(pointer.take());
}

TEST(PointerTracker, OutsideThePictureOrInactiveReadsMinusOne)
{
    PointerTracker pointer;
    // The place is recorded even while inactive: once active, the poll reads x = 5 without any
    // further event.
    pointer.follow(PointerKind::mouse, true, 5, 5, 0);
    expectOutside(pointer.take());  // never active yet
    setActive(pointer, true);
    EXPECT_EQ(pointer.take().x, 5);
    pointer.follow(PointerKind::mouse, false, -1, -1, 0);
    expectOutside(pointer.take());
    pointer.follow(PointerKind::mouse, true, 6, 6, 0);
    setActive(pointer, false);  // hidden or without focus
    expectOutside(pointer.take());
}

TEST(PointerTracker, PressWhileInactiveOrOffThePictureActsNowhere)
{
    PointerTracker pointer;
    pointer.follow(PointerKind::mouse, true, 5, 5, left);
    pointer.follow(PointerKind::mouse, true, 5, 5, 0);
    setActive(pointer, true);
    EXPECT_EQ(pointer.take().buttons, 0);
    // Unlike the press on an inactive page, this one is latched, with the place -1,-1. The next
    // poll reads that place although the pointer is back at 7,7 by then.
    pointer.follow(PointerKind::mouse, false, -1, -1, left);
    pointer.follow(PointerKind::mouse, true, 7, 7, 0);
    EXPECT_EQ(pointer.take().x, -1);  // pressed off the picture: the page maps it nowhere
    EXPECT_EQ(pointer.take().buttons, 0);
}

TEST(PointerTracker, QuickTapsOnThePageAreSeenOnePollEach)
{
    PointerTracker pointer;
    setActive(pointer, true);
    for (int i = 0; i < 3; ++i) {
        pointer.follow(PointerKind::touch, true, 209, 330 + i, left);
        pointer.follow(PointerKind::touch, true, 209, 330 + i, 0);
        // Leaving after each tap must not clear those still waiting. The rows 330, 331 and 332
        // prove the order in which the three are read.
        pointer.leave();
    }
    for (int i = 0; i < 3; ++i) expectSeen(pointer.take(), 209, 330 + i, left);
    expectOutside(pointer.take());
}

TEST(PointerTracker, HidingThePageForgetsEveryUnseenPress)
{
    PointerTracker pointer;
    setActive(pointer, true);
    // Three taps of one button leave some in the queue and the last one latched, so hiding has to
    // empty both places.
    for (int i = 0; i < 3; ++i) {
        pointer.follow(PointerKind::mouse, true, 5, 5, left);
        pointer.follow(PointerKind::mouse, true, 5, 5, 0);
    }
    setActive(pointer, false);
    EXPECT_FALSE(pointer.pressPending());
    setActive(pointer, true);
    EXPECT_EQ(pointer.take().buttons, 0);
}

TEST(PointerTracker, HidingThePageForgetsAnUnseenPressAndReleasesTheButtons)
{
    PointerTracker pointer;
    setActive(pointer, true);
    pointer.follow(PointerKind::pen, true, 5, 5, left);
    setActive(pointer, false);
    expectOutside(pointer.take());
    setActive(pointer, true);
    Reading seen = pointer.take();
    // No event ever reported the button up; hiding released it, so coming back does not resume the
    // press. The place and the pen kind outlast the hiding.
    EXPECT_EQ(seen.buttons, 0);
    EXPECT_EQ(seen.kind, PointerKind::pen);
}

}  // namespace

// --- a drag: where it is let go, and which polls see a new press ----------------------------

TEST(PointerTracker, ReleaseOfASeenHeldButtonIsSeenWhereItCameUpByTheNextPoll)
{
    PointerTracker pointer;
    setActive(pointer, true);
    pointer.follow(PointerKind::touch, true, 100, 120, left);
    Reading pressed = pointer.take();
    expectSeen(pressed, 100, 120, left);
    EXPECT_TRUE(pressed.pressed);
    pointer.follow(PointerKind::touch, true, 130, 121, left);
    // Moves between two polls are not queued: the place 130,121 is overwritten and the next poll
    // sees only 160,122.
    pointer.follow(PointerKind::touch, true, 160, 122, left);
    Reading held = pointer.take();
    expectSeen(held, 160, 122, left);
    EXPECT_FALSE(held.pressed) << "held since the poll before";
    // A poll has already seen this button held, so the place where it comes up is latched for one
    // poll and outlives the leave. Otherwise the drag would end in a reading of -1, with its last
    // stretch from 160 to 170 lost.
    pointer.follow(PointerKind::touch, true, 170, 123, 0);
    pointer.leave();  // the finger is gone before the next poll
    Reading released = pointer.take();
    expectSeen(released, 170, 123, 0);
    EXPECT_FALSE(released.pressed);
    expectOutside(pointer.take());
}

TEST(PointerTracker, ReleaseLatchGivesWayToANewPressAndToALostFocus)
{
    PointerTracker pointer = activeWindowWithPointerAt(10, 10);
    pointer.press(PointerKind::mouse, left, 10, 10);
    // Makes the button one that a poll has seen held, the condition for the release at 40,10 to be
    // latched. The press at 50,60 then replaces it, so no poll reads 0 in between, and pressed
    // marks the new press.
    pointer.take();
    pointer.moveTo(40, 10);
    pointer.release(left);
    pointer.press(PointerKind::mouse, left, 50, 60);
    Reading again = pointer.take();
    expectSeen(again, 50, 60, left);
    EXPECT_TRUE(again.pressed);
    pointer.release(left);
    // The release at 50,60 follows a seen press and would be shown by the next poll, but losing
    // the focus discards it. A press that is still unseen survives the same call.
    pointer.setFocused(false);
    expectOutside(pointer.take());
}

TEST(PointerTracker, ASecondFingerReadsAsASecondButtonUntilItLifts)
{
    PointerTracker pointer;
    setActive(pointer, true);
    // Ignored and not remembered either: the first finger's press right after it reads left alone.
    pointer.otherContact(true);  // beside no first finger: nothing
    pointer.follow(PointerKind::touch, true, 100, 120, left);
    expectSeen(pointer.take(), 100, 120, left);
    pointer.otherContact(true);
    Reading two = pointer.take();
    expectSeen(two, 100, 120, left | right);
    EXPECT_TRUE(two.pressed);
    // The event names left only, which for a mouse would mean right was let go. The second finger
    // is tracked apart from this mask, so right stays until otherContact(false).
    pointer.follow(PointerKind::touch, true, 130, 120, left);
    expectSeen(pointer.take(), 130, 120, left | right);  // the first finger's moves keep it
    pointer.otherContact(false);
    Reading one = pointer.take();
    expectSeen(one, 130, 120, left);
    EXPECT_FALSE(one.pressed);
    pointer.follow(PointerKind::touch, true, 130, 120, 0);
    pointer.otherContact(false);  // a finger that outlasted the first: nothing
    expectSeen(pointer.take(), 130, 120, 0);
    // A new first finger starts without the earlier second contact, so it reads as left and not as
    // left | right.
    pointer.follow(PointerKind::touch, true, 50, 60, left);
    expectSeen(pointer.take(), 50, 60, left);
}
