// The pacing rule of the browser program's polls.
#include "platform/common/PollPacer.h"

PollPacer::Pause PollPacer::beforeTake(bool keysWaiting, bool pressPending, bool buttonDown) const
{
    const bool quiet = events_ == 0 && !keysWaiting && !pressPending && !lastTakeHadEvents_;
    if (!quiet) return Pause::none;
    if (!buttonDown) return takesSinceSleep_ >= 1 ? Pause::untilEvent : Pause::none;
    // One take without a sleep is normal within a pass; the pause comes from the second on.
    return takesSinceSleep_ >= 2 ? Pause::moment : Pause::none;
}

void PollPacer::tookEvents(bool keysWaiting)
{
    // Noted before the count is cleared, so that the next beforeTake doesn't pause.
    lastTakeHadEvents_ = events_ != 0 || keysWaiting;
    events_ = 0;
    ++takesSinceSleep_;
}
