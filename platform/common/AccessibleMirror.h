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

// The values count as settled when they have not changed for this long: longer than a held
// button's pass (150 ms) and a keyboard's usual delay before it repeats (500 ms), so that a
// hold is said once, at its end. The browser's layer keeps the same rule.
inline constexpr int valuesSettleMs = 700;

// What a screen reader can ask, as of the program's last refresh.
struct AccessibleScreen {
    AccessibleView view;
    std::string status;        // every value, as a sentence
    // The values that changed since the last announcement, said once they settled (see
    // settle); serial counts the announcements, so that a layer tells a new one from the last.
    // A notice of the program (the info card, a refusal) is the announcement at once.
    // It begins with the news of the scene (sceneNews) when the image's size against the
    // object or the focal ray's style changed.
    std::string announcement;
    std::uint32_t announcementSerial = 0;
    std::array<std::string, accessibleTextCount> texts;      // by AccessibleText
    std::array<std::string, accessibleTextCount> textNames;  // accessibleTextName
    std::array<AccessiblePlace, accessibleTextCount> textPlaces;  // accessibleTextPlace
    SceneFacts scene;
    std::string language;  // accessibleLanguage
    std::array<AccessibleRange, accessibleRangeCount> ranges;  // after the controls, by id
};

// What changed in the copy at a refresh; a listener gets them or-ed together.
enum AccessibleChange : unsigned {
    focusChanged = 1u << 0,         // the ring moved, came or went
    statesChanged = 1u << 1,        // a control turned enabled or disabled
    boxesChanged = 1u << 2,         // a control moved on the page (the panel was drawn)
    statusChanged = 1u << 3,        // the values' sentence: the layer (re)starts its settle timer
    textsChanged = 1u << 4,         // a text, or its place or showing
    noticeTold = 1u << 5,           // a notice became the announcement: the layer says it now
    rangesChanged = 1u << 6,        // a range's value or limits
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

    // Program's thread. Copies the model as it is now. The first refresh learns the values
    // without announcing them: at start a screen reader reads the window, not a change.
    void refresh();
    // The layer's thread, valuesSettleMs after the last refresh that reported statusChanged:
    // the values that differ from those last announced become the announcement (all of them
    // when they are back at the start), in their order, after the scene's news since then.
    // True when there is a new one.
    bool settle();
    // Any thread, when the window first has the keyboard (a screen reader has just said its
    // name): every value becomes the announcement, once per run; before the first refresh,
    // at it (reported as noticeTold). True when it is the announcement now.
    bool sayStartValues();
    // Program's thread: the queued requests as the keys the program reads, in order.
    std::vector<AccessibleKey> takeKeys();

    AccessibleScreen screen() const;
    // A focus move or press from the screen reader (focus, press; enter and space as their
    // keys would). Ignored for a control outside the panel, except a focus move off it. Of
    // the requests that wait, the newest that the key buffer can hold are kept.
    void request(AccessibleAction action, int control = -1);
    bool requestsWaiting() const;
    // A screen reader sets range `range` to `millimetres`: in order with the other requests,
    // it becomes the model's one key for it (accessibleValueKeys). Ignored for another id or
    // a value that is no number.
    void requestValue(int range, double millimetres);

private:
    struct Request {
        AccessibleAction action;
        int control;
        int range = -1;  // a value to set, when a range's id
        double millimetres = 0.0;
    };
    void queue(Request request);
    mutable std::mutex lock_;
    AccessibleScreen screen_;
    bool primed_ = false;         // a refresh has read the values
    std::string said_;            // the values as last announced (or learnt at start)
    SceneFacts saidScene_;        // the scene as last announced
    std::string startValues_;
    std::uint32_t noticeSeen_ = 0;
    bool startWanted_ = false;      // sayStartValues asked
    bool startSaid_ = false;  // the serial of the notice last made the announcement
    std::vector<Request> requests_;
    Listener listener_;
    Waker waker_;
};

// A control's box on the page (inclusive page pixels) as output pixels of a window showing
// the page at fit: the smallest rectangle of whole output pixels that covers it, as
// left, top, right, bottom, inclusive. Empty boxes stay empty.
AccessibleBox outputBoxOf(const AccessibleBox& page, const PictureFit& fit, int pageW, int pageH);
