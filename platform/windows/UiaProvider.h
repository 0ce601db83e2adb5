// The window's tree for UI Automation, the way Windows' screen readers (Narrator, NVDA), voice
// control and switch access see the program: under the window, the heading, the panel's nine
// buttons (name, place, enabled, focus, Invoke), the values as a polite live status, and the
// worksheet and the info card as texts. All of it is read from the accessible mirror, never
// from the program's own records: UI Automation calls come on threads of its own (the nodes are
// free-threaded; they take no COM threading), and a press or a focus move goes back to the
// program as a request that it reads in order with its keys.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/common/AccessibleMirror.h"
#include "platform/common/PictureFit.h"
#include "platform/windows/UiaDeclarations.h"

// Where the page lies in the window's client area now.
struct PagePlacement {
    PictureFit fit{};
    int pageW = 0;
    int pageH = 0;
};

// A box of the page (inclusive page pixels) as UI Automation's rectangle in screen pixels:
// the whole output pixels that show it, for a client area whose top left lies at clientOrigin
// on the screen. All zero for an empty box.
UiaRect screenRectOf(const AccessibleBox& box, const PagePlacement& place, POINT clientOrigin);

class UiaTree {
public:
    // The tree's elements, in the order a screen reader walks them.
    enum Element : int {
        root,
        heading,
        firstButton,
        status = firstButton + accessibleControlCount,
        worksheet,
        infoCard,
        elementCount,
    };

    // placement is asked on whatever thread a client asks on, so it must be safe there.
    UiaTree(AccessibleMirror& mirror, std::function<PagePlacement()> placement);
    UiaTree(const UiaTree&) = delete;
    UiaTree& operator=(const UiaTree&) = delete;

    // The window's thread: the answer to WM_GETOBJECT; 0 when it is not UI Automation asking.
    LRESULT answer(HWND window, WPARAM wParam, LPARAM lParam);
    // Any thread: UI Automation has asked for the tree since the start. Until then the window
    // raises no events and the program's thread sends it no news.
    bool asked() const { return window_.load() != nullptr; }
    // The window's thread: tells listening clients where the focus ring went and which
    // controls turned unavailable or available.
    void raise();
    // The window's thread: says the last announcement of the values to listening clients.
    void announce();

    // The program's thread counts the times it came to rest (about to wait for input), for
    // the self-test.
    void noteSettled() { ++settles_; }
    // Invokes each button through its Invoke pattern, as a client would, once the program has
    // settled after each, and writes what happened to the file at path: the values after each
    // press, the refusal of a control at its limit, then "Ende" ends the program. Before the
    // control at its limit is pressed it waits until the file path + ".go" exists, so that a
    // test can compare the picture first. Runs on a thread of its own.
    void selfTest(HWND window, const wchar_t* path);

    struct Node;

private:
    friend struct Node;
    AccessibleMirror& mirror_;
    std::function<PagePlacement()> placement_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<std::uint32_t> settles_{0};
    Node* nodes_;  // elementCount of them, alive as long as the process
    // The window's thread: what clients were last told.
    bool enabled_[accessibleControlCount]{};
    int focused_ = -1;
};
