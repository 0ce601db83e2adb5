// When the program's polls give the page back to the browser. The program's loop is
// synchronous and polls without end; in a browser nothing else happens until it sleeps, so a
// poll must sleep when the loop has nothing to do, yet never delay the frame that a key or a
// press causes. Platform-free, so that the rule can be tested without a browser.
#pragma once

class PollPacer {
public:
    enum class Pause {
        none,        // take the events at once
        untilEvent,  // sleep until the next key or press
        moment,      // give the page a moment (a button is held: the loop must go on)
    };

    // A key or a press arrived from the page.
    void eventArrived() { ++events_; }
    // The program slept: a timed wait, or the moment of a Pause.
    void slept() { takesSinceSleep_ = 0; }

    // What a poll does before it takes the page's events. A poll right after one that found
    // nothing, with no sleep between, belongs to a loop with nothing to do: it sleeps until a
    // key or a press arrives (moves and focus changes only update the pointer, which the
    // program reads at its next poll). While a button is held the program acts on every pass
    // and pauses by itself; should a whole pass go by without a sleep (the button held off
    // the picture), the poll gives the page a moment.
    Pause beforeTake(bool keysWaiting, bool pressPending, bool buttonDown) const;
    // The poll took the events; keysWaiting as they are after it.
    void tookEvents(bool keysWaiting);

private:
    int events_ = 0;              // keys and presses since the last take
    bool lastTakeHadEvents_ = true;
    int takesSinceSleep_ = 0;
};
