// The accessible model for a screen reader's layer that runs on a thread of its own (the
// desktop's accessibility bus, Windows' UI Automation). Only the program's thread may call
// the model; so it copies the model here (refresh), and turns the layer's requests into the
// keys it then reads (takeKeys). The layer's thread reads the copy (screen) and asks
// (request). Every member may be called from any thread unless its comment names one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/AccessibleModel.h"
#include "platform/common/PictureFit.h"

// What a screen reader can ask, as of the program's last refresh.
struct AccessibleScreen {
    AccessibleView view;
    std::string status;        // every value, as a sentence, as of the last settled refresh
    // The values that changed, said once they settled after a change (see refresh); serial
    // counts the announcements, so that a layer tells a new one from the last.
    std::string announcement;
    std::uint32_t announcementSerial = 0;
    std::array<std::string, 3> texts;  // by AccessibleText: heading, worksheet, info card
};

// What changed in the copy at a refresh; a listener gets them or-ed together.
enum AccessibleChange : unsigned {
    focusChanged = 1u << 0,         // the ring moved, came or went
    statesChanged = 1u << 1,        // a control turned enabled or disabled
    boxesChanged = 1u << 2,         // a control moved on the page (the panel was drawn)
    statusChanged = 1u << 3,        // the values' sentence
    announced = 1u << 4,            // a new announcement
    textsChanged = 1u << 5,
};

class AccessibleMirror {
public:
    // Told on the program's thread, after the copy holds the change, outside the lock; hands
    // the news over to the layer's thread and returns.
    using Listener = std::function<void(unsigned changes)>;
    // Told on the requesting thread after a request was queued: wakes the program's thread,
    // which then calls takeKeys.
    using Waker = std::function<void()>;

    void setListener(Listener listener);
    void setWaker(Waker waker);

    // Program's thread. Copies the model as it is now. settled: the program is about to wait
    // for input with nothing left to do, so the values have come to rest; those that changed
    // since the last settled refresh become the announcement. The first settled refresh only
    // learns the values: at start a screen reader reads the window, not a change.
    void refresh(bool settled);
    // Program's thread: the queued requests as the keys the program reads, in order.
    std::vector<AccessibleKey> takeKeys();

    AccessibleScreen screen() const;
    // A focus move or press from the screen reader (focus, press; enter and space as their
    // keys would). Ignored for a control outside the panel, except a focus move off it.
    void request(AccessibleAction action, int control = -1);
    bool requestsWaiting() const;

private:
    struct Request {
        AccessibleAction action;
        int control;
    };
    mutable std::mutex lock_;
    AccessibleScreen screen_;
    bool primed_ = false;  // a settled refresh has read the values
    std::vector<Request> requests_;
    Listener listener_;
    Waker waker_;
};

// A control's box on the page (inclusive page pixels) as output pixels of a window showing
// the page at fit: the smallest rectangle of whole output pixels that covers it, as
// left, top, right, bottom, inclusive. Empty boxes stay empty.
AccessibleBox outputBoxOf(const AccessibleBox& page, const PictureFit& fit, int pageW, int pageH);
