/*
 * Shows the program's picture to UI Automation clients such as screen readers as a flat tree: a
 * root for the window and, below it, texts, buttons, a status line and value ranges. The nodes
 * answer from the AccessibleMirror and leave focus, presses and new values there as requests, so
 * nothing in them acts on the program directly. The tree becomes active when answer() meets a
 * client's first request and stores the window; raise() and announce() send no events before that.
 * UI Automation may call nodes from threads of its own and keep them longer than the tree, so
 * nodes and tree share Links, whose lock and gone flag are checked through Hold.
 */
#include "platform/windows/UiaProvider.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/Win32Window.h"
#include "platform/common/WideText.h"

namespace {

// These three fill a VARIANT and return S_OK, so that GetPropertyValue can answer a property in
// one return statement. The types they write own no memory, so such a VARIANT needs no clearing.
HRESULT integer(VARIANT* value, long number)
{
    value->vt = VT_I4;
    value->lVal = number;
    return S_OK;
}

HRESULT truth(VARIANT* value, bool yes)
{
    value->vt = VT_BOOL;
    // A VARIANT's true is VARIANT_TRUE, which is -1, so a plain C++ true must not be stored here.
    value->boolVal = yes ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT real(VARIANT* value, double number)
{
    value->vt = VT_R8;
    value->dblVal = number;
    return S_OK;
}

// The string belongs to whoever receives it and is freed with SysFreeString, or by the client
// clearing the VARIANT that carries it.
BSTR bstrOf(const std::string& utf8)
{
    const std::wstring wide = wideOf(utf8);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// A text's lines as one name: a screen reader reads a name as a sentence, not as lines.
std::string flowing(std::string lines)
{
    // Line breaks become spaces first, so the loop after this one also drops trailing breaks:
    // "a\nb\n" becomes "a b".
    for (char& c : lines)
        if (c == '\n') c = ' ';
    while (!lines.empty() && lines.back() == ' ') lines.pop_back();
    return lines;
}

// The texts among the elements, by element.
struct TextElement {
    int element;
    AccessibleText text;
};
// An element that has no row here and is neither button, range nor status would be read with an
// empty name.
constexpr TextElement textElements[] = {
    {UiaTree::heading, AccessibleText::heading},   {UiaTree::worksheet, AccessibleText::worksheet},
    {UiaTree::infoCard, AccessibleText::infoCard}, {UiaTree::scene, AccessibleText::scene},
    {UiaTree::helpCard, AccessibleText::helpCard},
};

// Each language with the region a school's Windows most likely has for it.
struct Culture {
    std::string_view code;
    LCID id;
};
// The first row is also the fallback of cultureOf, so German has to stay at the top.
constexpr Culture cultures[] = {
    {"de", 0x0407}, {"en", 0x0409}, {"tr", 0x041F}, {"uk", 0x0422},
    {"ru", 0x0419}, {"pl", 0x0415}, {"ar", 0x0401}, {"fa", 0x0429},
};

}  // namespace

// Compares the whole code: "tr" gives 0x041F, while a code without a row, such as "xx", gives the
// first row's 0x0407.
LCID cultureOf(std::string_view code)
{
    for (const Culture& culture : cultures)
        if (culture.code == code) return culture.id;
    return cultures[0].id;
}

// What the nodes share with the tree: the window, its placement and each other, for as long as
// the tree lives. A call holds the lock throughout, so that the tree cannot go while one runs;
// recursive, since a node's call may ask another node, and UI Automation may call back into a
// node from inside an event raised on the same thread.
struct UiaTree::Links {
    std::recursive_mutex lock;
    // Read and written under the lock; once true it stays true, and the placement and the nodes
    // below must not be used any more.
    bool gone = false;
    std::function<PagePlacement()> placement;
    // Atomic because the tree reads it in asked(), raise() and announce() without taking the lock.
    // Null means that no client has asked yet.
    std::atomic<HWND> window{nullptr};
    // Plain pointers, not counted: each node holds the Links, so counting here as well would make
    // a ring that is never freed.
    Node* nodes[elementCount]{};  // the tree holds a reference to each while it lives
};

namespace {

// Held while a node's call runs; here is false once the tree is gone.
struct Hold {
    // The members are initialised in the order they are declared, guard before here, so gone is
    // read with the lock already held. Swapping the two declarations would break that.
    explicit Hold(UiaTree::Links& links) : guard(links.lock), here(!links.gone) {}
    std::lock_guard<std::recursive_mutex> guard;
    bool here;
};

// For handing a pointer out through COM: the receiver gets a reference of its own and releases it.
// The interface is given back as it came in, so the caller casts to the one the client expects.
template <typename Interface>
Interface* counted(Interface* node)
{
    if (node) node->AddRef();
    return node;
}

}  // namespace

// One element of the tree, a COM object of its own: freed with its last reference, whoever
// holds it. It reads the mirror it shares on each call and holds nothing that changes.
struct UiaTree::Node final : IRawElementProviderSimple,
                             IRawElementProviderFragment,
                             IRawElementProviderFragmentRoot,
                             IInvokeProvider,
                             IRangeValueProvider {
    Node(std::shared_ptr<AccessibleMirror> mirror, std::shared_ptr<Links> links, int element)
        : mirror(std::move(mirror)), links(std::move(links)), element(element)
    {
    }

    // Starts at one, the reference that belongs to the tree creating the node.
    std::atomic<ULONG> references{1};
    const std::shared_ptr<AccessibleMirror> mirror;
    const std::shared_ptr<Links> links;
    const int element;

    // The element numbers carry meaning: buttons run from firstButton up to but not including
    // status, and ranges from firstRange to the end. A new element must be placed with these
    // bounds in mind.
    bool isButton() const { return element >= firstButton && element < status; }
    int position() const { return element - firstButton; }
    // Lent without a reference, so it may be used only under a Hold whose here is true; after that
    // the tree may have released the node.
    Node* node(int which) const { return links->nodes[which]; }
    // Valid for buttons only, since position() would be negative or too large for other elements.
    // Each call asks the mirror again, so two calls may see different screens.
    AccessibleControl control() const { return mirror->screen().view.controls[position()]; }
    bool isRange() const { return element >= firstRange && element < elementCount; }
    AccessibleRange range() const { return mirror->screen().ranges[element - firstRange]; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // COM requires the same IUnknown pointer from each query on an object. This class inherits
        // IUnknown along several paths, so the way through IRawElementProviderSimple is fixed for
        // it.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IRawElementProviderSimple))
            *out = static_cast<IRawElementProviderSimple*>(this);
        else if (iid == __uuidof(IRawElementProviderFragment))
            *out = static_cast<IRawElementProviderFragment*>(this);
        else if (iid == __uuidof(IRawElementProviderFragmentRoot) && element == root)
            *out = static_cast<IRawElementProviderFragmentRoot*>(this);
        else if (iid == __uuidof(IInvokeProvider) && isButton())
            *out = static_cast<IInvokeProvider*>(this);
        else if (iid == __uuidof(IRangeValueProvider) && isRange())
            *out = static_cast<IRangeValueProvider*>(this);
        else
            return E_NOINTERFACE;
        // The reference is taken only after an interface was found; a refused query leaves the
        // count alone and the result null.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local, because after the delete the member may no longer be
        // read.
        const ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

    // --- IRawElementProviderSimple --------------------------------------------------------

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override
    {
        *options = ProviderOptions_ServerSideProvider;
        const Hold hold(*links);
        return hold.here ? S_OK : uiaNotAvailable;
    }

    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // An element without the asked pattern still returns S_OK with a null result, which is how
        // a provider says that it does not support it.
        if (pattern == UIA_InvokePatternId && isButton()) *out = counted(static_cast<IInvokeProvider*>(this));
        if (pattern == UIA_RangeValuePatternId && isRange()) *out = counted(static_cast<IRangeValueProvider*>(this));
        return S_OK;
    }

    // The root leaves its properties to the window's own provider (name, type, place).
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override
    {
        // Empty stays as the answer for a property this element does not know, and UI Automation
        // then uses its default.
        value->vt = VT_EMPTY;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        if (element == root) return S_OK;
        // One screen serves the whole answer, so that a control's name, state and language come
        // from the same moment.
        const AccessibleScreen screen = mirror->screen();
        if (property == UIA_CulturePropertyId) return integer(value, static_cast<long>(cultureOf(screen.language)));
        std::string name;
        long type = UIA_TextControlTypeId;
        if (isButton()) {
            const AccessibleControl& control = screen.view.controls[position()];
            name = control.name;
            type = UIA_ButtonControlTypeId;
            switch (property) {
            case UIA_IsEnabledPropertyId: return truth(value, control.enabled);
            case UIA_HasKeyboardFocusPropertyId:
                // The program's own focus mark counts only while its window is in front; otherwise
                // a reader would be told of a keyboard focus that is in another program.
                return truth(value, control.focused && GetForegroundWindow() == links->window.load());
            case UIA_IsKeyboardFocusablePropertyId: return truth(value, true);
            default: break;
            }
        } else if (isRange()) {
            const AccessibleRange& range = screen.ranges[element - firstRange];
            name = range.name;
            type = UIA_SliderControlTypeId;
            switch (property) {
            case UIA_IsEnabledPropertyId: return truth(value, true);
            case UIA_IsRangeValuePatternAvailablePropertyId: return truth(value, true);
            case UIA_ItemStatusPropertyId:  // the value as it is said
                value->bstrVal = bstrOf(range.valueText);
                value->vt = VT_BSTR;
                return S_OK;
            // Also as properties, for a client that reads no patterns.
            case UIA_RangeValueValuePropertyId: return real(value, range.value);
            case UIA_RangeValueMinimumPropertyId: return real(value, range.minimum);
            case UIA_RangeValueMaximumPropertyId: return real(value, range.maximum);
            case UIA_RangeValueSmallChangePropertyId: return real(value, range.step);
            case UIA_RangeValueIsReadOnlyPropertyId: return truth(value, false);
            default: break;
            }
        } else if (element == status) {
            // What was said last; before the first change, every value.
            name = screen.announcement.empty() ? screen.status : screen.announcement;
            if (property == UIA_LiveSettingPropertyId) return integer(value, uiaLivePolite);
        } else {
            for (const TextElement& text : textElements)
                if (text.element == element) name = flowing(screen.texts[static_cast<std::size_t>(text.text)]);
            if (element == heading && property == UIA_HeadingLevelPropertyId) return integer(value, uiaHeadingLevel1);
        }
        // Buttons, ranges and texts meet here with their name and type set above; the properties
        // peculiar to each kind have already returned.
        if (property == UIA_ControlTypePropertyId) return integer(value, type);
        if (property == UIA_NamePropertyId) {
            value->bstrVal = bstrOf(name);
            value->vt = VT_BSTR;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        HWND window = links->window.load();
        // The root alone is tied to the window's standard provider, which supplies what the root
        // leaves empty. For the other elements a null result with S_OK says that they have no
        // window of their own.
        return element == root && window ? UiaHostProviderFromHwnd(window, out) : S_OK;
    }

    // --- IRawElementProviderFragment ------------------------------------------------------

    HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // -1 means that there is nothing in that direction, which is a null result with S_OK and
        // no error.
        int to = -1;
        // The tree has two levels, and siblings follow one another by element number. From
        // heading, PreviousSibling finds nothing; the element numbered elementCount - 1 has no
        // NextSibling.
        const bool child = element != root;
        switch (direction) {
        case NavigateDirection_Parent: to = child ? root : -1; break;
        case NavigateDirection_NextSibling: to = child && element + 1 < elementCount ? element + 1 : -1; break;
        case NavigateDirection_PreviousSibling: to = child && element > heading ? element - 1 : -1; break;
        case NavigateDirection_FirstChild: to = child ? -1 : heading; break;
        case NavigateDirection_LastChild: to = child ? -1 : elementCount - 1; break;
        }
        if (to >= 0) *out = counted(static_cast<IRawElementProviderFragment*>(node(to)));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        if (element == root) return S_OK;  // the window's own
        *out = SafeArrayCreateVector(VT_I4, 0, 2);
        if (!*out) return E_OUTOFMEMORY;
        LONG* ids = nullptr;
        SafeArrayAccessData(*out, reinterpret_cast<void**>(&ids));
        // The marker makes UI Automation put the window's own id in front, so the element number
        // has to be unique only within this tree. The numbers must stay the same while the tree
        // lives, or a client would take an element for a new one.
        ids[0] = uiaAppendRuntimeId;
        ids[1] = element;
        SafeArrayUnaccessData(*out);
        return S_OK;
    }

    // In physical screen pixels: a button where its focus ring is drawn, the texts over the
    // whole picture (the model has no places for them).
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* rect) override
    {
        *rect = {};
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        HWND window = links->window.load();
        if (element == root || !window) return S_OK;
        // Box edges are inclusive: a page 800 wide runs from 0 to 799, hence the minus one below.
        // The rectangle stays all zero if the window's origin cannot be found.
        const PagePlacement place = links->placement();
        POINT origin{0, 0};
        if (ClientToScreen(window, &origin))
            *rect = screenRectOf(isButton() ? control().box : AccessibleBox{0, 0, place.pageW - 1, place.pageH - 1},
                                 place, origin);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        return hold.here ? S_OK : uiaNotAvailable;
    }

    HRESULT STDMETHODCALLTYPE SetFocus() override
    {
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // Leaves a request in the mirror and returns, so S_OK does not yet mean that the focus has
        // moved. Other elements accept the call and do nothing.
        if (isButton()) mirror->request(AccessibleAction::focus, control().id);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        *out = counted(static_cast<IRawElementProviderFragmentRoot*>(node(root)));
        return S_OK;
    }

    // --- IRawElementProviderFragmentRoot --------------------------------------------------

    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // Only buttons are searched, because the other elements below the root report the whole
        // picture as their place and would match everywhere.
        int found = -1;
        for (int which = firstButton; which < status; ++which) {
            UiaRect rect{};
            // Takes the lock a second time on this thread, which is why the lock is recursive. A
            // button without a place returns a zero rectangle, whose zero width and height no
            // point can meet.
            node(which)->get_BoundingRectangle(&rect);
            if (x >= rect.left && y >= rect.top && x < rect.left + rect.width && y < rect.top + rect.height)
                found = which;
        }
        if (found >= 0) *out = counted(static_cast<IRawElementProviderFragment*>(node(found)));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override
    {
        *out = nullptr;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // The focus is kept as a control's id, not as its position, so the position has to be
        // searched for. A negative id means no focus and must not match a slot whose own id is
        // negative.
        const AccessibleView view = mirror->screen().view;
        for (int position = 0; position < accessibleControlCount; ++position)
            if (view.focused >= 0 && view.controls[position].id == view.focused)
                *out = counted(static_cast<IRawElementProviderFragment*>(node(firstButton + position)));
        return S_OK;
    }

    // --- IInvokeProvider --------------------------------------------------------------------

    // A press as focus and Enter give it. A control at its limit refuses, as UI Automation
    // expects of a disabled one.
    HRESULT STDMETHODCALLTYPE Invoke() override
    {
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // Read once, so that the id and the enabled state belong together. A negative id marks a
        // slot without a control, and nothing is requested for it.
        const AccessibleControl pressed = control();
        if (pressed.id < 0) return uiaNotAvailable;
        if (!pressed.enabled) return uiaNotEnabled;
        mirror->request(AccessibleAction::press, pressed.id);
        return S_OK;
    }

    // --- IRangeValueProvider ----------------------------------------------------------------

    // In millimetres, the limits as they stand now. A value set goes to the program as its key,
    // which puts it onto the bench's steps and limits.
    HRESULT rangeNumber(double* out, double AccessibleRange::*number)
    {
        *out = 0.0;
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        *out = range().*number;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetValue(double millimetres) override
    {
        // The number goes to the mirror as a request and is not stored here, so get_Value returns
        // the old value until the mirror's screen carries the new one.
        const Hold hold(*links);
        if (!hold.here) return uiaNotAvailable;
        // Past a limit it holds there, as the other platforms' ranges do.
        mirror->requestValue(element - firstRange, millimetres);
        return S_OK;
    }
    // The getters differ only in the member they name; rangeNumber does the locking for them and
    // leaves 0.0 when the tree is gone.
    HRESULT STDMETHODCALLTYPE get_Value(double* out) override { return rangeNumber(out, &AccessibleRange::value); }
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* out) override
    {
        *out = FALSE;
        const Hold hold(*links);
        return hold.here ? S_OK : uiaNotAvailable;
    }
    HRESULT STDMETHODCALLTYPE get_Maximum(double* out) override { return rangeNumber(out, &AccessibleRange::maximum); }
    HRESULT STDMETHODCALLTYPE get_Minimum(double* out) override { return rangeNumber(out, &AccessibleRange::minimum); }
    // Ten steps, as the browser's Page keys move.
    HRESULT STDMETHODCALLTYPE get_LargeChange(double* out) override
    {
        // With a step of 5 this gives 50; when the tree is gone the number is 0.0 and stays so
        // after the multiplication.
        const HRESULT result = rangeNumber(out, &AccessibleRange::step);
        *out *= 10;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_SmallChange(double* out) override { return rangeNumber(out, &AccessibleRange::step); }
};

// Moves a box of the page to the screen: outputBoxOf puts it into the window's client area, and
// clientOrigin shifts it from there.
UiaRect screenRectOf(const AccessibleBox& box, const PagePlacement& place, POINT clientOrigin)
{
    const AccessibleBox out = outputBoxOf(box, place.fit, place.pageW, place.pageH);
    // A box whose edges have crossed covers nothing and becomes the zero rectangle, not one of
    // negative size.
    if (out.right < out.left || out.bottom < out.top) return {};
    // Inclusive edges become a size by adding one: left 10 and right 19 with an origin at 100 give
    // a left of 110 and a width of 10.
    return {static_cast<double>(clientOrigin.x + out.left), static_cast<double>(clientOrigin.y + out.top),
            static_cast<double>(out.right - out.left + 1), static_cast<double>(out.bottom - out.top + 1)};
}

UiaTree::UiaTree(std::shared_ptr<AccessibleMirror> mirror, std::function<PagePlacement()> placement)
    : mirror_(std::move(mirror)), links_(std::make_shared<Links>())
{
    // Set before the first node exists, since get_BoundingRectangle calls it without checking that
    // it is there.
    links_->placement = std::move(placement);
    for (int which = 0; which < elementCount; ++which) {
        // The new node's first reference is the one the destructor releases; the entry in Links is
        // a copy that does not count.
        nodes_[which] = new Node(mirror_, links_, which);
        links_->nodes[which] = nodes_[which];
    }
}

UiaTree::~UiaTree()
{
    {
        // Waits for a node call running on another thread to finish; the calls that follow find
        // gone set and return uiaNotAvailable. The block ends before the call into UI Automation,
        // so that such calls can get through meanwhile.
        const std::lock_guard guard(links_->lock);
        links_->gone = true;
        links_->placement = nullptr;
    }
    // UI Automation lets go of what it holds of the window's tree (the window may be gone).
    if (HWND window = links_->window.load()) UiaReturnRawElementProvider(window, 0, 0, nullptr);
    // Gives up the tree's own references only. A node that a client still holds lives on, together
    // with the Links and the mirror it shares, until the client releases it.
    for (Node*& node : nodes_) {
        node->Release();
        node = nullptr;
    }
}

bool UiaTree::asked() const { return links_->window.load() != nullptr; }

// The caller receives a reference of its own and has to release it.
IRawElementProviderSimple* UiaTree::rootProvider() { return counted(static_cast<IRawElementProviderSimple*>(nodes_[root])); }

LRESULT UiaTree::answer(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Compared as a 32-bit long, because the upper half of lParam need not carry the sign:
    // 0xFFFFFFE7 also means -25. Requests for other objects get 0.
    if (static_cast<long>(lParam) != uiaRootObjectId) return 0;
    // Stored before the root is handed over, since UI Automation may ask the nodes for the window
    // at once. From here on the tree also raises events.
    links_->window.store(window);
    return UiaReturnRawElementProvider(window, wParam, lParam, nodes_[root]);
}

// Compares the mirror's screen with the state kept from the last call and raises an event for each
// difference. The kept state is renewed even when nobody listens, so that a client arriving later
// is not told of old changes.
void UiaTree::raise()
{
    HWND window = links_->window.load();
    const AccessibleScreen screen = mirror_->screen();
    const bool listening = window && UiaClientsAreListening();
    for (int position = 0; position < accessibleControlCount; ++position) {
        const AccessibleControl& control = screen.view.controls[position];
        Node* button = nodes_[firstButton + position];
        if (listening && control.enabled != enabled_[position]) {
            VARIANT before{};
            VARIANT after{};
            truth(&before, enabled_[position]);
            truth(&after, control.enabled);
            UiaRaiseAutomationPropertyChangedEvent(button, UIA_IsEnabledPropertyId, before, after);
        }
        enabled_[position] = control.enabled;
        // Reports a focus that has moved to this control, and only with the window in front.
        // focused_ must keep its old value until the loop is over, as each position compares
        // against it.
        if (listening && control.id >= 0 && control.id == screen.view.focused && focused_ != screen.view.focused &&
            GetForegroundWindow() == window)
            UiaRaiseAutomationEvent(button, UIA_AutomationFocusChangedEventId);
    }
    focused_ = screen.view.focused;
    raiseRanges(screen, listening);
}

// Does for the ranges' values what raise() does for the controls, again keeping the new value
// whether or not anyone listens.
void UiaTree::raiseRanges(const AccessibleScreen& screen, bool listening)
{
    for (int id = 0; id < accessibleRangeCount; ++id) {
        const double now = screen.ranges[id].value;
        if (listening && now != rangeValues_[id]) {
            VARIANT before{};
            VARIANT after{};
            real(&before, rangeValues_[id]);
            real(&after, now);
            UiaRaiseAutomationPropertyChangedEvent(nodes_[firstRange + id], UIA_RangeValueValuePropertyId, before, after);
        }
        rangeValues_[id] = now;
    }
}

void UiaTree::announce()
{
    HWND window = links_->window.load();
    const std::string said = mirror_->screen().announcement;
    // Tells nothing before a client has asked for the tree, when there is no text, or when nobody
    // listens.
    if (!window || said.empty() || !UiaClientsAreListening()) return;
    // A notification says just what changed and drops an older one still waiting; before
    // Windows 10 1709 the live region is read instead. Not both: a screen reader would say it twice.
    const auto notify = newer().raiseNotification;
    if (!notify) {
        UiaRaiseAutomationEvent(nodes_[status], UIA_LiveRegionChangedEventId);
        return;
    }
    BSTR text = bstrOf(said);
    // The same activity id goes with each notification, so that UI Automation can recognise a
    // newer one as replacing an older one.
    BSTR activity = SysAllocString(L"optikbank.values");
    notify(nodes_[status], uiaNotificationActionCompleted, uiaProcessingMostRecent, text, activity);
    // The call only reads the two strings; they remain this function's and are freed here.
    SysFreeString(activity);
    SysFreeString(text);
}

// Plays a client against the running program and writes what happens to the file at path. It has
// to run on a thread other than the one that advances settles_, or its waits would never end.
void UiaTree::selfTest(HWND window, const wchar_t* path)
{
    FILE* out = _wfopen(path, L"w");
    if (!out) return;
    auto say = [out](const std::string& line) {
        std::fprintf(out, "%s\n", line.c_str());
        // Flushed after each line, so that a reader following the file sees it at once and nothing
        // is lost if the process ends.
        std::fflush(out);
    };
    // Waits until the count differs from the one given. That count must be read before the action
    // waited for, or a quick change would be missed and the wait would go on for ever.
    auto settledAfter = [this](std::uint32_t before) {
        while (settles_.load() == before) Sleep(5);
    };
    // Waits for the count to leave zero, so that the tree is not questioned before the program has
    // settled for the first time.
    settledAfter(0);
    // The way in that a client takes; it also turns the window's events on.
    say(SendMessageW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(uiaRootObjectId)) ? "answered" : "not answered");

    // The buttons as a client finds them: children of the root, with the Invoke pattern.
    struct Button {
        std::string name;
        IRawElementProviderSimple* simple;
        IInvokeProvider* invoke;
    };
    std::vector<Button> buttons;
    IRawElementProviderFragment* child = nullptr;
    nodes_[root]->Navigate(NavigateDirection_FirstChild, &child);
    auto property = [](IRawElementProviderSimple* simple, PROPERTYID id) {
        VARIANT value{};
        simple->GetPropertyValue(id, &value);
        return value;
    };
    // The buttons' references are kept to the end; every other one is let go of as a client does.
    for (IRawElementProviderFragment* next = nullptr; child; child->Release(), child = next) {
        next = nullptr;
        // The next sibling is fetched while this one is still held; the loop's step then releases
        // the current one, also after a continue.
        child->Navigate(NavigateDirection_NextSibling, &next);
        IRawElementProviderSimple* simple = nullptr;
        IUnknown* pattern = nullptr;
        IInvokeProvider* invoke = nullptr;
        child->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple));
        if (property(simple, UIA_ControlTypePropertyId).lVal != UIA_ButtonControlTypeId) {
            simple->Release();
            continue;
        }
        // The pattern arrives as a bare IUnknown and has to be queried for its real interface, not
        // cast. Without the pattern, invoke stays null and the log says so.
        simple->GetPatternProvider(UIA_InvokePatternId, &pattern);
        if (pattern) {
            pattern->QueryInterface(__uuidof(IInvokeProvider), reinterpret_cast<void**>(&invoke));
            pattern->Release();
        }
        VARIANT name = property(simple, UIA_NamePropertyId);
        buttons.push_back({utf8Of(name.bstrVal), simple, invoke});
        SysFreeString(name.bstrVal);
        if (!invoke) say("no Invoke: " + buttons.back().name);
    }
    if (buttons.empty() || !buttons.back().invoke) return;

    auto press = [&](const Button& button) {
        const std::uint32_t before = settles_.load();
        const HRESULT result = button.invoke->Invoke();
        // A refused press changes nothing, so waiting for the program to settle after it would
        // never end.
        if (result == S_OK) settledAfter(before);
        return result;
    };
    // Each but the last ("Ende"), then the values.
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
        const HRESULT result = press(buttons[i]);
        say("pressed " + buttons[i].name + (result == S_OK ? ": " : ": refused: ") + mirror_->screen().status);
    }
    say("presses done");

    // The test names the control to press until it reaches its limit.
    const std::wstring go = std::wstring(path) + L".go";
    std::string limited;
    // Looks every 20 milliseconds, at most 6000 times, so about two minutes. The file is opened
    // anew each time because it may not exist yet, and flowing removes the line's end so that the
    // text can equal a button's name.
    for (int tries = 0; tries < 6000 && limited.empty(); ++tries, Sleep(20)) {
        if (FILE* in = _wfopen(go.c_str(), L"rb")) {
            char line[200] = {};
            if (std::fgets(line, sizeof line, in)) limited = flowing(line);
            std::fclose(in);
        }
    }
    for (const Button& button : buttons) {
        if (button.name != limited) continue;
        int presses = 0;
        // The limit of 100 ends the loop for a control that never becomes disabled.
        while (presses < 100 && property(button.simple, UIA_IsEnabledPropertyId).boolVal == VARIANT_TRUE) {
            press(button);
            ++presses;
        }
        // The status is noted before one press more, which should be refused. The pause gives a
        // press that was wrongly accepted time to show, either as a waiting request or as a
        // changed status.
        const std::string before = mirror_->screen().status;
        const HRESULT result = press(button);
        Sleep(300);
        const bool acted = mirror_->requestsWaiting() || mirror_->screen().status != before;
        say("at its limit after " + std::to_string(presses) + " presses: " + button.name +
            (result == uiaNotEnabled && !acted ? ": refused" : ": not refused"));
    }
    say("ending with " + buttons.back().name);
    // Closed before the last press, since that press may end the process. It calls Invoke
    // directly, because press would wait for a settling that may no longer come.
    std::fclose(out);
    buttons.back().invoke->Invoke();
}
