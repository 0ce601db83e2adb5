// The window's tree for UI Automation, the way Windows' screen readers (Narrator, NVDA), voice
// control and switch access see the program: under the window, the heading, the panel's nine
// buttons (name, place, enabled, focus, Invoke), the values as a polite live status, and the
// worksheet, the info card, the scene in words and the help card as texts, then the three values
// as sliders (RangeValue); every element in the run's culture. All of it is read from the accessible mirror, never
// from the program's own records: UI Automation calls come on threads of its own (the nodes are
// free-threaded; they take no COM threading), and a press or a focus move goes back to the
// program as a request that it reads in order with its keys.
// The nodes are COM objects with counted references: a client may hold one for as long as it
// likes. Each owns a share of what it reads (the mirror and the tree's links); once the tree is
// gone, a node that outlives it answers UIA_E_ELEMENTNOTAVAILABLE.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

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

// The Windows locale id (LCID) of a language's code as accessibleLanguage gives it ("de": de-DE),
// the culture each element reports; German's for a code the program has no language for.
LCID cultureOf(std::string_view code);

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
        scene,  // what the picture shows, in words
        helpCard,
        firstRange,  // the three values a screen reader sets, by AccessibleRange's id
        elementCount = firstRange + accessibleRangeCount,
    };

    // placement is asked on whatever thread a client asks on, so it must be safe there; it is
    // not asked once the tree is gone.
    UiaTree(std::shared_ptr<AccessibleMirror> mirror, std::function<PagePlacement()> placement);
    // Cuts every node off (each answers "not available" from now on, and is freed with its
    // last reference), after any call in progress on another thread has returned.
    ~UiaTree();
    UiaTree(const UiaTree&) = delete;
    UiaTree& operator=(const UiaTree&) = delete;

    // A counted reference to the root's provider, for a client in the same process (the
    // self-test, the tests); the caller releases it.
    IRawElementProviderSimple* rootProvider();

    // The window's thread: the answer to WM_GETOBJECT; 0 when it is not UI Automation asking.
    LRESULT answer(HWND window, WPARAM wParam, LPARAM lParam);
    // Any thread: UI Automation has asked for the tree since the start. Until then the window
    // raises no events and the program's thread sends it no news.
    bool asked() const;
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
    struct Links;

private:
    std::shared_ptr<AccessibleMirror> mirror_;
    std::shared_ptr<Links> links_;  // shared with every node
    std::atomic<std::uint32_t> settles_{0};
    Node* nodes_[elementCount];     // one reference each, the tree's
    // The window's thread: what clients were last told.
    bool enabled_[accessibleControlCount]{};
    double rangeValues_[accessibleRangeCount]{};
    // The window's thread: tells listening clients of each range whose value changed.
    void raiseRanges(const AccessibleScreen& screen, bool listening);
    int focused_ = -1;
};
