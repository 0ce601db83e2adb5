// The pointer of the browser page as the program's polls see it.
#include <gtest/gtest.h>

#include "platform/web/PointerTracker.h"

namespace {

// The value that update and poll use for the pressed left button; 0 means that no button is down.
constexpr int left = 1;

// Outside, the buttons read -1 too, which differs from the 0 of a pointer on the picture with
// nothing pressed.
void expectOutside(const MouseState& m)
{
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, -1);
    EXPECT_EQ(m.buttons, -1);
}

TEST(PointerTracker, TapShorterThanAPollIsSeenOnceWhereItHappened)
{
    PointerTracker pointer;
    pointer.setActive(true);
    // Press, release and leaving all come before the first poll. That poll must still give the
    // press at (209, 330), and the second must show that the pointer has gone.
    pointer.update(PointerKind::touch, true, 209, 330, left);
    pointer.update(PointerKind::touch, true, 209, 330, 0);
    pointer.leave();
    MouseState seen = pointer.poll();
    EXPECT_EQ(seen.x, 209);
    EXPECT_EQ(seen.y, 330);
    EXPECT_EQ(seen.buttons, left);
    EXPECT_EQ(seen.kind, PointerKind::touch);
    expectOutside(pointer.poll());
}

TEST(PointerTracker, HeldButtonIsSeenByEveryPollAtThePointer)
{
    PointerTracker pointer;
    pointer.setActive(true);
    pointer.update(PointerKind::mouse, true, 10, 20, left);
    EXPECT_EQ(pointer.poll().buttons, left);
    // While the button is held, a poll gives the pointer's present place, not the place of the
    // press: x is 11, no longer 10.
    pointer.update(PointerKind::mouse, true, 11, 21, left);
    MouseState seen = pointer.poll();
    EXPECT_EQ(seen.x, 11);
    EXPECT_EQ(seen.buttons, left);
    EXPECT_TRUE(pointer.buttonDown());
    pointer.update(PointerKind::mouse, true, 11, 21, 0);
    EXPECT_EQ(pointer.poll().buttons, 0);
    EXPECT_FALSE(pointer.buttonDown());
}

TEST(PointerTracker, OutsideThePictureOrInactiveReadsMinusOne)
{
    PointerTracker pointer;
    pointer.update(PointerKind::mouse, true, 5, 5, 0);
    expectOutside(pointer.poll());  // never active yet
    // The position sent while inactive was kept, so it can be read now without another update.
    pointer.setActive(true);
    EXPECT_EQ(pointer.poll().x, 5);
    pointer.update(PointerKind::mouse, false, -1, -1, 0);
    expectOutside(pointer.poll());
    pointer.update(PointerKind::mouse, true, 6, 6, 0);
    pointer.setActive(false);  // hidden or without focus
    expectOutside(pointer.poll());
}

TEST(PointerTracker, PressWhileInactiveOrOffThePictureActsNowhere)
{
    PointerTracker pointer;
    // A whole click while inactive must not be replayed after activation. The poll gives 0, not
    // -1, because the pointer is on the picture.
    pointer.update(PointerKind::mouse, true, 5, 5, left);
    pointer.update(PointerKind::mouse, true, 5, 5, 0);
    pointer.setActive(true);
    EXPECT_EQ(pointer.poll().buttons, 0);
    // The press happened off the picture, and the release on it must not turn it into a click at
    // (7, 7). The first poll reports the press's place, outside; the next one finds the pointer on
    // the picture with no button down.
    pointer.update(PointerKind::mouse, false, -1, -1, left);
    pointer.update(PointerKind::mouse, true, 7, 7, 0);
    expectOutside(pointer.poll());  // pressed off the picture
    EXPECT_EQ(pointer.poll().buttons, 0);
}

TEST(PointerTracker, LosingTheFocusReleasesTheButtons)
{
    PointerTracker pointer;
    pointer.setActive(true);
    pointer.update(PointerKind::pen, true, 5, 5, left);
    // No update reports a release here: going inactive must itself drop the held button and the
    // unread press. The pointer's kind is kept.
    pointer.setActive(false);
    pointer.setActive(true);
    MouseState seen = pointer.poll();
    EXPECT_EQ(seen.buttons, 0);
    EXPECT_EQ(seen.kind, PointerKind::pen);
}

}  // namespace
