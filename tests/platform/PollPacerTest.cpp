// When the browser program's polls give the page back: never a loop that does not sleep, never
// a delay for the frame that a key or a press causes.
#include <gtest/gtest.h>

#include "platform/common/PollPacer.h"

namespace {

using Pause = PollPacer::Pause;

// One poll as the backend makes it; returns what it did before taking the events.
Pause take(PollPacer& pacer, bool pressPending = false, bool buttonDown = false, bool keysAfter = false)
{
    Pause pause = pacer.beforeTake(false, pressPending, buttonDown);
    if (pause == Pause::moment) pacer.slept();
    pacer.tookEvents(keysAfter);
    return pause;
}

TEST(PollPacer, QuietLoopSleepsUntilAnEventAtItsSecondPoll)
{
    PollPacer pacer;
    EXPECT_EQ(take(pacer), Pause::none);  // the first poll of all
    EXPECT_EQ(take(pacer), Pause::untilEvent);
    EXPECT_EQ(take(pacer), Pause::untilEvent);
}

TEST(PollPacer, KeyOrPressIsTakenAtOnceAndTheNextPollDoesNotWait)
{
    PollPacer pacer;
    take(pacer);
    take(pacer);
    pacer.eventArrived();
    EXPECT_EQ(take(pacer, true), Pause::none);  // the key's or press's own poll
    EXPECT_EQ(take(pacer), Pause::none);        // the same pass reads the mouse
    EXPECT_EQ(take(pacer), Pause::untilEvent);  // the next pass has nothing
    EXPECT_EQ(pacer.beforeTake(true, false, false), Pause::none) << "a key still waits to be read";
}

TEST(PollPacer, HeldButtonOnAControlPausesOnlyByTheProgramsOwnWait)
{
    PollPacer pacer;
    take(pacer);
    take(pacer);
    pacer.eventArrived();  // the press
    EXPECT_EQ(take(pacer, true, true), Pause::none);
    EXPECT_EQ(take(pacer, false, true), Pause::none);
    pacer.slept();
    for (int pass = 0; pass < 5; ++pass) {
        EXPECT_EQ(take(pacer, false, true), Pause::none) << "readKey, pass " << pass;
        EXPECT_EQ(take(pacer, false, true), Pause::none) << "pollMouse, pass " << pass;
        pacer.slept();  // the program's click pause
    }
}

TEST(PollPacer, HeldButtonOffThePictureGivesThePageAMomentEveryPass)
{
    PollPacer pacer;
    take(pacer);
    int moments = 0;
    for (int poll = 0; poll < 10; ++poll)
        if (take(pacer, false, true) == Pause::moment) ++moments;
    EXPECT_GE(moments, 4);
}

}  // namespace
