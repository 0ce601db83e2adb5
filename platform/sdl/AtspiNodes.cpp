/*
 * Publishes the window as a tree of ATK objects: an application holding one frame, and the frame
 * holding a fixed row of children whose kind follows from their index. ATK's calls arrive at plain
 * functions below, which find the shared Nodes through the object and answer mostly from its last
 * copy of the screen; the places of the frame and the buttons are read live from the source. News
 * runs the other way: follow takes a new copy, compares it with the one before and emits signals
 * for the differences, while placeChanged does the same for the window's place. A press, a focus
 * move or a value set changes nothing here: it goes to the source as a request, and its effect
 * shows when a later follow finds it in the copy. The copy has no lock, so follow, placeChanged
 * and ATK's calls must run on one thread, the layer's.
 */
#include "platform/sdl/AtspiNodes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The frame's children, in the order a screen reader walks them: the heading, the controls
// in the panel's order, the values, then the texts, the scene in words, the help card, and the
// ranges last.
enum class Kind { application, frame, heading, button, notification, statusBar, worksheet, infoCard, scene, helpCard, range };

constexpr int buttonsFrom = 1;  // the frame's child index of the first button
// One heading, the controls, then the six entries of childAt's table. With nine controls the
// buttons are children 1 to 9, the six others 10 to 15, and the first range is 16. A new entry in
// the table must raise the 6 here too.
constexpr int rangesFrom = 1 + accessibleControlCount + 6;  // the first range's child index
constexpr int frameChildCount = rangesFrom + accessibleRangeCount;

struct Child {
    Kind kind;
    AtkRole role;
};

// Index to kind and role, the one place that fixes the order of the children. It expects 0 <=
// index < frameChildCount and does not check it.
constexpr Child childAt(int index)
{
    if (index == 0) return {Kind::heading, ATK_ROLE_HEADING};
    if (index < buttonsFrom + accessibleControlCount) return {Kind::button, ATK_ROLE_PUSH_BUTTON};
    // The ranges must be ruled out before the table is read, since their indexes would run past
    // its six entries.
    if (index >= rangesFrom) return {Kind::range, ATK_ROLE_SLIDER};
    constexpr std::array<Child, 6> rest = {{{Kind::notification, ATK_ROLE_NOTIFICATION},
                                            {Kind::statusBar, ATK_ROLE_STATUSBAR},
                                            {Kind::worksheet, ATK_ROLE_PARAGRAPH},
                                            {Kind::infoCard, ATK_ROLE_PARAGRAPH},
                                            {Kind::scene, ATK_ROLE_PARAGRAPH},
                                            {Kind::helpCard, ATK_ROLE_PARAGRAPH}}};
    // With nine controls, child 10 reads rest[0], the notification, and child 15 reads rest[5],
    // the help card.
    return rest[static_cast<std::size_t>(index - buttonsFrom - accessibleControlCount)];
}

std::size_t textIndexOf(Kind kind)
{
    switch (kind) {
    case Kind::worksheet: return static_cast<std::size_t>(AccessibleText::worksheet);
    case Kind::infoCard: return static_cast<std::size_t>(AccessibleText::infoCard);
    case Kind::scene: return static_cast<std::size_t>(AccessibleText::scene);
    case Kind::helpCard: return static_cast<std::size_t>(AccessibleText::helpCard);
    // The heading shares this branch with the kinds that have no text, so a caller must know from
    // isText, or from the object's type, that the kind is a text.
    default: return static_cast<std::size_t>(AccessibleText::heading);
    }
}

bool isText(Kind kind)
{
    // Decides three things together: which children get the OptikText type, which take their
    // SHOWING state from textPlaces, and so for which ones textIndexOf means something. A new text
    // kind has to be added here and in textIndexOf, and to the lists of kinds in follow and
    // placeChanged.
    return kind == Kind::heading || kind == Kind::worksheet || kind == Kind::infoCard || kind == Kind::scene
           || kind == Kind::helpCard;
}

}  // namespace

// --- the GObject types: one per set of interfaces ---------------------------------------

extern "C" {

// What each object carries. The AtkObject must stay the first member: GObject and nodeOf both
// treat a pointer to the one as a pointer to the other.
struct OptikNode {
    AtkObject parent;
    // Borrowed, not owned: it points into the AtspiTree, so an object that outlives the tree must
    // not be asked anything more.
    AtspiTree::Nodes* nodes;
    int kind;   // Kind
    int index;  // among the parent's children
};
struct OptikNodeClass {
    AtkObjectClass parentClass;
};

// Adds no data. A type of its own is needed because GObject attaches interfaces to types, and the
// frame, the buttons, the texts and the ranges offer different ones.
struct OptikFrame {
    OptikNode parent;
};
struct OptikFrameClass {
    OptikNodeClass parentClass;
};

struct OptikButton {
    OptikNode parent;
};
struct OptikButtonClass {
    OptikNodeClass parentClass;
};

struct OptikText {
    OptikNode parent;
};
struct OptikTextClass {
    OptikNodeClass parentClass;
};

struct OptikRange {
    OptikNode parent;
};
struct OptikRangeClass {
    OptikNodeClass parentClass;
};

}  // extern "C"

static void optik_node_class_init(OptikNodeClass* klass);
// GObject hands out instances filled with zeros, so nodes stays null until makeNode sets it right
// after the object is made.
static void optik_node_init(OptikNode*) {}
static void frameComponentInit(AtkComponentIface* iface);
static void frameWindowInit(AtkWindowIface*) {}
static void buttonComponentInit(AtkComponentIface* iface);
static void buttonActionInit(AtkActionIface* iface);
static void textInit(AtkTextIface* iface);
static void textComponentInit(AtkComponentIface* iface);
static void rangeValueInit(AtkValueIface* iface);

// The macro also defines optik_node_parent_class, through which refStateSet reaches ATK's own
// version. The four types below derive from this one and start with a copy of its class table, so
// their empty class_init functions still leave them with nodeName, refChild and the rest.
G_DEFINE_TYPE(OptikNode, optik_node, ATK_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_CODE(OptikFrame, optik_frame, optik_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, frameComponentInit)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, frameWindowInit))
G_DEFINE_TYPE_WITH_CODE(OptikButton, optik_button, optik_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, buttonComponentInit)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, buttonActionInit))
G_DEFINE_TYPE_WITH_CODE(OptikText, optik_text, optik_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, textInit)
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, textComponentInit))
G_DEFINE_TYPE_WITH_CODE(OptikRange, optik_range, optik_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, rangeValueInit))

static void optik_frame_class_init(OptikFrameClass*) {}
static void optik_frame_init(OptikFrame*) {}
static void optik_button_class_init(OptikButtonClass*) {}
static void optik_button_init(OptikButton*) {}
static void optik_text_class_init(OptikTextClass*) {}
static void optik_text_init(OptikText*) {}
static void optik_range_class_init(OptikRangeClass*) {}
static void optik_range_init(OptikRange*) {}

// The state behind the objects: the objects themselves, the copy their answers come from, and the
// strings whose characters were handed out to ATK.
struct AtspiTree::Nodes {
    AtspiSource& source;
    std::string title;
    AtkObject* application = nullptr;
    AtkObject* frame = nullptr;
    std::array<AtkObject*, frameChildCount> children{};
    // Starts out empty and is replaced in follow alone, so what a reader asks for agrees with the
    // signals it was sent.
    AccessibleScreen last;    // the copy as the signals sent so far told it
    // The counterpart of last for the window, replaced in placeChanged alone; the frame's ACTIVE
    // state is read from it.
    WindowPlace lastPlace;
    // One string for each child, because ATK takes a bare pointer that it does not free. The
    // pointer holds until the same child's name is asked for again, even if follow replaces the
    // copy in between.
    std::array<std::string, frameChildCount> names;  // what get_name handed out last
    std::string language;                            // what get_object_locale handed out last

    Nodes(const std::string& windowTitle, AtspiSource& from) : source(from), title(windowTitle) {}

    // The control at a button's place in the panel's order (the copy keeps that order).
    const AccessibleControl& control(int index) const
    {
        // Child 1, the first button, is controls[0]. The index must be a button's, since nothing
        // checks it.
        return last.view.controls[static_cast<std::size_t>(index - buttonsFrom)];
    }
    AtkObject* button(int position) const { return children[static_cast<std::size_t>(buttonsFrom + position)]; }
    const AccessibleRange& range(int index) const
    {
        return last.ranges[static_cast<std::size_t>(index - rangesFrom)];
    }
    // Finds the first child of a kind, so it suits the kinds that occur once; for button or range
    // it would give the first of them. The application and the frame are not among the children
    // and give null.
    AtkObject* child(Kind kind) const
    {
        for (int i = 0; i < frameChildCount; ++i)
            if (childAt(i).kind == kind) return children[static_cast<std::size_t>(i)];
        return nullptr;
    }
};

namespace {

// Holds for the objects made by makeNode. An AtkText, AtkAction or other interface pointer can be
// passed as well, since in GObject it is the address of the instance itself.
OptikNode* nodeOf(gpointer object) { return reinterpret_cast<OptikNode*>(object); }
Kind kindOf(gpointer object) { return static_cast<Kind>(nodeOf(object)->kind); }
AtspiTree::Nodes& nodesOf(gpointer object) { return *nodeOf(object)->nodes; }

// --- every node --------------------------------------------------------------------------

const gchar* nodeName(AtkObject* object)
{
    // Names that come from the copy are first stored in the child's own string, and the pointer
    // into that string is returned. The heading, the worksheet and the info card end in the
    // default branch with an empty name: their words are given through AtkText.
    AtspiTree::Nodes& nodes = nodesOf(object);
    const int index = nodeOf(object)->index;
    switch (kindOf(object)) {
    case Kind::application:
    case Kind::frame: return nodes.title.c_str();
    case Kind::button: {
        std::string& name = nodes.names[static_cast<std::size_t>(index)];
        name = nodes.control(index).name;
        return name.c_str();
    }
    case Kind::notification: {
        std::string& name = nodes.names[static_cast<std::size_t>(index)];
        name = nodes.last.announcement;
        return name.c_str();
    }
    case Kind::statusBar: {
        std::string& name = nodes.names[static_cast<std::size_t>(index)];
        name = nodes.last.status;
        return name.c_str();
    }
    case Kind::scene:
    case Kind::helpCard: {
        std::string& name = nodes.names[static_cast<std::size_t>(index)];
        name = nodes.last.textNames[textIndexOf(kindOf(object))];
        return name.c_str();
    }
    case Kind::range: {
        std::string& name = nodes.names[static_cast<std::size_t>(index)];
        name = nodes.range(index).name;
        return name.c_str();
    }
    default: return "";
    }
}

gint childCount(AtkObject* object)
{
    switch (kindOf(object)) {
    case Kind::application: return 1;
    case Kind::frame: return frameChildCount;
    default: return 0;
    }
}

// Hands out a new reference, which the caller must release. An index out of range, or a node
// without children, gives null.
AtkObject* refChild(AtkObject* object, gint i)
{
    AtspiTree::Nodes& nodes = nodesOf(object);
    AtkObject* child = nullptr;
    if (kindOf(object) == Kind::application && i == 0) child = nodes.frame;
    if (kindOf(object) == Kind::frame && i >= 0 && i < frameChildCount)
        child = nodes.children[static_cast<std::size_t>(i)];
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The frame is the application's one child and was made with index 0; the others were made with
// their place in the frame.
gint indexInParent(AtkObject* object) { return nodeOf(object)->index; }

AtkStateSet* refStateSet(AtkObject* object)
{
    // ATK's own version makes the set and puts in the states it keeps itself. The set belongs to
    // the caller, so it is built anew for each call.
    AtkStateSet* states = ATK_OBJECT_CLASS(optik_node_parent_class)->ref_state_set(object);
    AtspiTree::Nodes& nodes = nodesOf(object);
    const Kind kind = kindOf(object);
    if (kind == Kind::application) return states;
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    // A notification counts as showing from the first announcement on, when its serial leaves 0. A
    // text shows when its place in the copy says so, and the other kinds do at any time.
    const bool shown = kind == Kind::notification ? nodes.last.announcementSerial > 0
                       : isText(kind)             ? nodes.last.textPlaces[textIndexOf(kind)].shown
                                                  : true;
    if (shown) atk_state_set_add_state(states, ATK_STATE_SHOWING);
    switch (kind) {
    case Kind::frame:
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
        atk_state_set_add_state(states, ATK_STATE_RESIZABLE);
        // Taken from the place last told, not from the live window, so that it agrees with the
        // state change placeChanged sent.
        if (nodes.lastPlace.active) atk_state_set_add_state(states, ATK_STATE_ACTIVE);
        break;
    case Kind::button: {
        // A disabled button stays focusable and can carry FOCUSED; it lacks just ENABLED and
        // SENSITIVE, the same pair that follow signals.
        const AccessibleControl& control = nodes.control(nodeOf(object)->index);
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
        if (control.focused) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
        if (control.enabled) {
            atk_state_set_add_state(states, ATK_STATE_ENABLED);
            atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
        }
        break;
    }
    case Kind::worksheet:
    case Kind::infoCard:
    case Kind::helpCard: atk_state_set_add_state(states, ATK_STATE_MULTI_LINE); [[fallthrough]];
    case Kind::heading:
    case Kind::scene:
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_READ_ONLY);
        break;
    case Kind::range:
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
        atk_state_set_add_state(states, ATK_STATE_HORIZONTAL);
        break;
    default: break;
    }
    return states;
}

// The program's language, not the process's (which is "C" without a locale of its own).
const gchar* localeOf(AtkObject* object)
{
    // Kept in a string of its own for the reason the names are: the pointer stays good until the
    // next call, whatever happens to the copy meanwhile.
    AtspiTree::Nodes& nodes = nodesOf(object);
    nodes.language = nodes.last.language;
    return nodes.language.c_str();
}

AtkAttributeSet* attributesOf(AtkObject* object)
{
    // Only the heading has an attribute, its level. The caller frees the list with its entries and
    // strings by GLib's free, so each of them must come from GLib's allocator, not from new or a
    // literal.
    if (kindOf(object) != Kind::heading) return nullptr;
    auto* level = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    level->name = g_strdup("level");
    level->value = g_strdup("1");
    return g_slist_append(nullptr, level);
}

// --- the frame and the buttons: where they are, and the buttons' press ---------------------

ScreenRect windowRect(const WindowPlace& place) { return {place.x, place.y, place.width, place.height}; }

// Reads the screen and the window's place from the source, not from the copy, so the answer holds
// even when a move has not yet been told by placeChanged.
ScreenRect buttonRect(AtspiTree::Nodes& nodes, int index)
{
    const AccessibleScreen now = nodes.source.screen();
    return screenRectOf(now.view.controls[static_cast<std::size_t>(index - buttonsFrom)].box,
                        nodes.source.windowPlace());
}

// A rectangle on the screen in the coordinates asked for: the screen's, the window's, or the
// parent's (the application has no place of its own: the frame's parent is the screen).
void give(const ScreenRect& rect, bool isFrame, const WindowPlace& place, gint* x, gint* y, gint* width,
          gint* height, AtkCoordType coords)
{
    // For a window at x 100, a button at screen x 130 gives 130 for the screen and 30 for the
    // window. The parent's coordinates give 30 too, because a child's parent is the frame, whose
    // corner is the window's.
    const bool onScreen = coords == ATK_XY_SCREEN || (isFrame && coords == ATK_XY_PARENT);
    *x = onScreen ? rect.x : rect.x - place.x;
    *y = onScreen ? rect.y : rect.y - place.y;
    *width = rect.width;
    *height = rect.height;
}

void frameExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    // One reading of the place serves as both the rectangle and the origin, so in window
    // coordinates the frame comes out at exactly 0, 0.
    const WindowPlace place = nodesOf(component).source.windowPlace();
    give(windowRect(place), true, place, x, y, width, height, coords);
}

bool inside(const ScreenRect& rect, int x, int y)
{
    // The right and bottom edges lie outside: x 10 with width 5 holds 10 to 14. An empty rectangle
    // therefore holds no point.
    return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

AtkObject* frameChildAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords)
{
    // Brings the point to screen coordinates, then tries the buttons in the panel's order. Only
    // buttons are found: a point on a text or on bare ground gives null. The button comes with a
    // new reference for the caller to release.
    AtspiTree::Nodes& nodes = nodesOf(component);
    const WindowPlace place = nodes.source.windowPlace();
    if (coords != ATK_XY_SCREEN) {
        x += place.x;
        y += place.y;
    }
    for (int position = 0; position < accessibleControlCount; ++position)
        if (inside(buttonRect(nodes, buttonsFrom + position), x, y))
            return ATK_OBJECT(g_object_ref(nodes.button(position)));
    return nullptr;
}

void buttonExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    AtspiTree::Nodes& nodes = nodesOf(component);
    give(buttonRect(nodes, nodeOf(component)->index), false, nodes.source.windowPlace(), x, y, width, height,
         coords);
}

int controlIdOf(gpointer button)
{
    // The id the program knows the control by, which need not equal the button's index. A negative
    // one stands for no control, and both callers check for that.
    return nodesOf(button).control(nodeOf(button)->index).id;
}

// Before the first copy arrives the buttons stand for no control yet, and ask for nothing.
gboolean buttonGrabFocus(AtkComponent* component)
{
    const int id = controlIdOf(component);
    if (id < 0) return FALSE;
    nodesOf(component).source.request(AccessibleAction::focus, id);
    return TRUE;
}

// One action, a press: the keyboard's focus then Enter, queued with the keys.
constexpr const char* pressName = "click";

// TRUE says that the press was handed to the source, not that it has taken effect.
gboolean doAction(AtkAction* action, gint i)
{
    const int id = controlIdOf(action);
    if (i != 0 || id < 0) return FALSE;
    nodesOf(action).source.request(AccessibleAction::press, id);
    return TRUE;
}

gint actionCount(AtkAction*) { return 1; }
// Serves as the localized name too. Null answers any index but 0, the one action there is.
const gchar* actionName(AtkAction*, gint i) { return i == 0 ? pressName : nullptr; }
const gchar* actionDescription(AtkAction*, gint) { return ""; }
const gchar* actionKeybinding(AtkAction*, gint i) { return i == 0 ? "Return" : nullptr; }

// --- the texts ----------------------------------------------------------------------------

const std::string& textOf(gpointer text)
{
    return nodesOf(text).last.texts[textIndexOf(kindOf(text))];
}

gint characterCount(AtkText* text)
{
    // ATK counts characters while the string's size counts bytes: an "é" is two bytes in UTF-8 but
    // one character here.
    const std::string& whole = textOf(text);
    return static_cast<gint>(g_utf8_strlen(whole.c_str(), static_cast<gssize>(whole.size())));
}

// Characters [start, end) of the text; end -1 is its end.
gchar* textBetween(AtkText* text, gint start, gint end)
{
    // In a text of 10 characters, 3 and -1 give characters 3 to 9, while 12 and 20 are both
    // brought down to 10 and give an empty string. The clamping must come first, since
    // g_utf8_substring does not check its offsets against the text. The caller frees the result.
    const gint count = characterCount(text);
    if (end < 0 || end > count) end = count;
    if (start < 0) start = 0;
    if (start > end) start = end;
    return g_utf8_substring(textOf(text).c_str(), start, end);
}

gunichar characterAt(AtkText* text, gint offset)
{
    // The offset has to be checked here, because g_utf8_offset_to_pointer would walk on past the
    // end. The place just after the last character gives 0.
    if (offset < 0 || offset >= characterCount(text)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(textOf(text).c_str(), offset));
}

// The texts are read-only and have no caret, so a fixed offset answers.
gint caretOffset(AtkText*) { return 0; }

// The character, word or line (a sentence and a paragraph are a line here: each of the
// texts' lines is one) around offset, as [start, end) in characters.
gchar* stringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end)
{
    const std::string& whole = textOf(text);
    glong count = 0;
    // Spread out to one array element per character, so that the searches below can step back and
    // forth by character offsets.
    gunichar* chars = g_utf8_to_ucs4_fast(whole.c_str(), static_cast<glong>(whole.size()), &count);
    const gint n = static_cast<gint>(count);
    // An offset of n, just past the last character, is allowed; the tests against n below keep it
    // from being read. An empty text ends with from and to both 0.
    gint from = offset < 0 ? 0 : (offset > n ? n : offset);
    gint to = from;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        to = from < n ? from + 1 : from;
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        // A word takes the white space after it along, so that going on from its end reaches the
        // next word. In "ab  cd" offset 1 gives [0, 4), "ab  ", and offset 4 gives [4, 6), "cd".
        auto space = [chars](gint i) { return g_unichar_isspace(chars[i]) != 0; };
        while (from > 0 && !space(from - 1)) --from;
        to = from;
        while (to < n && !space(to)) ++to;
        while (to < n && space(to)) ++to;
    } else {
        while (from > 0 && chars[from - 1] != '\n') --from;
        // In "ab\ncd" offset 1 gives [0, 3), and offset 3 gives [3, 5).
        to = from;
        while (to < n && chars[to] != '\n') ++to;
        // The line feed belongs to the line it ends, so that the next line starts exactly at this
        // line's end.
        if (to < n) ++to;
    }
    g_free(chars);
    *start = from;
    *end = to;
    // The offsets are in characters, as the substring call wants them, and remain valid after the
    // array is freed. The caller frees the string.
    return g_utf8_substring(whole.c_str(), from, to);
}

// Where the text stands, and its characters: the text's lines are equal bands of its box, top
// down, and a line's characters equal parts of the band's width, so that a review goes down
// the lines in order and along each line.
AccessibleBox pageBoxOfText(gpointer text) { return nodesOf(text).last.textPlaces[textIndexOf(kindOf(text))].box; }

// A character's place in the grid that stands in for the real layout. lineLength is the divisor
// for widths and is at least 1, because it counts the line feed or the place past the end as a
// column.
struct TextSpot {
    int line = 0;
    int column = 0;
    int lineLength = 1;
};

struct TextLines {
    // Thanks to the extra spot even an empty text has one element, so pageBoxOfRange can index it
    // without a special case.
    std::vector<TextSpot> spots;  // one per character, and one past the end
    int count = 1;
};

TextLines linesOf(const std::string& whole)
{
    glong count = 0;
    gunichar* chars = g_utf8_to_ucs4_fast(whole.c_str(), static_cast<glong>(whole.size()), &count);
    TextLines lines;
    lines.spots.resize(static_cast<std::size_t>(count) + 1);
    int line = 0;
    glong lineStart = 0;
    for (glong i = 0; i <= count; ++i) {
        // Goes on to the work below at a line feed or at the end of the text; i == count must be
        // tested first, so that chars is not read past its characters.
        if (i < count && chars[i] != '\n') continue;
        const int length = static_cast<int>(i - lineStart + 1);
        for (glong j = lineStart; j <= i; ++j)
            lines.spots[static_cast<std::size_t>(j)] = {line, static_cast<int>(j - lineStart), length};
        ++line;
        lineStart = i + 1;
    }
    g_free(chars);
    // A line feed at the very end closes the last line and opens no new one: "ab\n" counts as one
    // line, so its band fills the whole box.
    const bool endsWithLineFeed = count > 0 && whole.back() == '\n';
    lines.count = std::max(1, endsWithLineFeed ? line - 1 : line);
    return lines;
}

// Characters [start, end) as a page box, edges included.
AccessibleBox pageBoxOfRange(gpointer text, gint start, gint end)
{
    const AccessibleBox box = pageBoxOfText(text);
    const TextLines lines = linesOf(textOf(text));
    const gint last = static_cast<gint>(lines.spots.size()) - 1;
    // last is the number of characters, which is also the index of the spot past the end. The
    // range is made at least one spot long, so end - 1 below is a valid index, and a request at
    // the end of the text still gets a place.
    start = std::clamp(start, 0, last);
    end = std::clamp(end, start + 1, last + 1);
    const TextSpot& first = lines.spots[static_cast<std::size_t>(start)];
    const TextSpot& final = lines.spots[static_cast<std::size_t>(end - 1)];
    const int height = box.bottom - box.top + 1;
    const int width = box.right - box.left + 1;
    // Multiplying before dividing lets each band end right before the next begins. A box from 0, 0
    // to 99, 39 with "ab\ncd" has two bands, 0 to 19 and 20 to 39. The "c" gets x 0 to 32 and the
    // "d" 33 to 65; the rest is the column past the end.
    const int top = box.top + first.line * height / lines.count;
    const int bottom = box.top + (final.line + 1) * height / lines.count - 1;
    // Over several lines the box is the full width of all their bands, since one rectangle cannot
    // follow the ragged ends.
    if (first.line != final.line) return {box.left, top, box.right, bottom};
    return {box.left + first.column * width / first.lineLength, top,
            box.left + (final.column + 1) * width / final.lineLength - 1, bottom};
}

void giveTextBox(gpointer text, const AccessibleBox& page, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType coords)
{
    // Read once and used for both steps, so that a window moving meanwhile cannot mix two places
    // in one answer.
    const WindowPlace place = nodesOf(text).source.windowPlace();
    give(screenRectOf(page, place), false, place, x, y, width, height, coords);
}

void textExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    giveTextBox(component, pageBoxOfText(component), x, y, width, height, coords);
}

void characterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords)
{
    giveTextBox(text, pageBoxOfRange(text, offset, offset + 1), x, y, width, height, coords);
}

void rangeExtents(AtkText* text, gint start, gint end, AtkCoordType coords, AtkTextRectangle* rect)
{
    giveTextBox(text, pageBoxOfRange(text, start, end), &rect->x, &rect->y, &rect->width, &rect->height, coords);
}

// The older call, which the bridge still answers a line's or a word's request with.
gchar* textAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end)
{
    // Both word boundaries give the same piece, the word with the white space after it, and
    // whatever is neither character nor word is answered with the line.
    const AtkTextGranularity granularity = boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR
                                           : boundary == ATK_TEXT_BOUNDARY_WORD_START
                                                   || boundary == ATK_TEXT_BOUNDARY_WORD_END
                                               ? ATK_TEXT_GRANULARITY_WORD
                                               : ATK_TEXT_GRANULARITY_LINE;
    return stringAt(text, offset, granularity, start, end);
}

// --- the ranges: value, limits, step and text, and a value set ----------------------------

const AccessibleRange& rangeOf(gpointer value)
{
    return nodesOf(value).range(nodeOf(value)->index);
}

void giveDouble(GValue* into, double number)
{
    // g_value_init accepts just a zero-filled GValue that holds no type yet, so the caller must
    // bring one.
    g_value_init(into, G_TYPE_DOUBLE);
    g_value_set_double(into, number);
}

// Either pointer may be null when the caller wants one half only. The text is a copy that the
// caller frees.
void rangeValueAndText(AtkValue* value, gdouble* now, gchar** text)
{
    const AccessibleRange& range = rangeOf(value);
    if (now) *now = range.value;
    if (text) *text = g_strdup(range.valueText.c_str());
}

// Makes a new AtkRange on each call, which the caller frees; the null is its description.
AtkRange* rangeLimits(AtkValue* value)
{
    const AccessibleRange& range = rangeOf(value);
    return atk_range_new(range.minimum, range.maximum, nullptr);
}

gdouble rangeIncrement(AtkValue* value) { return rangeOf(value).step; }

// Only asks: the range keeps its old value in the copy until a follow brings the new one and tells
// it, so a reader that asks back at once may still get the old value.
void rangeSet(AtkValue* value, gdouble millimetres)
{
    AtspiTree::Nodes& nodes = nodesOf(value);
    nodes.source.requestValue(nodes.range(nodeOf(value)->index).id, millimetres);
}

// The older calls, which some bridges and clients still use.
void rangeCurrent(AtkValue* value, GValue* into) { giveDouble(into, rangeOf(value).value); }
void rangeMinimum(AtkValue* value, GValue* into) { giveDouble(into, rangeOf(value).minimum); }
void rangeMaximum(AtkValue* value, GValue* into) { giveDouble(into, rangeOf(value).maximum); }
void rangeStep(AtkValue* value, GValue* into) { giveDouble(into, rangeOf(value).step); }

gboolean rangeSetCurrent(AtkValue* value, const GValue* from)
{
    // No conversion is tried: a GValue holding an integer is refused with FALSE and nothing is
    // requested. TRUE means that the request was passed on.
    if (!G_VALUE_HOLDS_DOUBLE(from)) return FALSE;
    rangeSet(value, g_value_get_double(from));
    return TRUE;
}

// --- signals ------------------------------------------------------------------------------

void stateChange(AtkObject* object, AtkStateType state, bool on)
{
    atk_object_notify_state_change(object, state, on ? TRUE : FALSE);
}

void boundsChanged(AtkObject* object, const ScreenRect& rect)
{
    // The rectangle is in screen coordinates. It can live on the stack because the emission is
    // over before this returns.
    AtkRectangle bounds{rect.x, rect.y, rect.width, rect.height};
    g_signal_emit_by_name(object, "bounds-changed", &bounds);
}

// Tells a change as the whole old text going and the whole new one coming, with no search for the
// part that differs. Lengths are in characters: from "ab" to "é" it removes 2 at 0 and inserts 1
// at 0. An empty side sends no signal.
void textReplaced(AtkObject* object, const std::string& before, const std::string& after)
{
    if (!before.empty()) {
        auto length = static_cast<gint>(g_utf8_strlen(before.c_str(), static_cast<gssize>(before.size())));
        g_signal_emit_by_name(object, "text-remove", 0, length, before.c_str());
    }
    if (!after.empty()) {
        auto length = static_cast<gint>(g_utf8_strlen(after.c_str(), static_cast<gssize>(after.size())));
        g_signal_emit_by_name(object, "text-insert", 0, length, after.c_str());
    }
}

}  // namespace

// Sets the answers shared by the five types. They tell the nodes apart by kind, not by GObject
// type, so a subclass need not override them.
static void optik_node_class_init(OptikNodeClass* klass)
{
    AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
    object->get_name = nodeName;
    object->get_n_children = childCount;
    object->ref_child = refChild;
    object->get_index_in_parent = indexInParent;
    object->ref_state_set = refStateSet;
    object->get_attributes = attributesOf;
    object->get_object_locale = localeOf;
}

static void frameComponentInit(AtkComponentIface* iface)
{
    iface->get_extents = frameExtents;
    iface->ref_accessible_at_point = frameChildAtPoint;
}

static void buttonComponentInit(AtkComponentIface* iface)
{
    iface->get_extents = buttonExtents;
    iface->grab_focus = buttonGrabFocus;
}

static void buttonActionInit(AtkActionIface* iface)
{
    iface->do_action = doAction;
    iface->get_n_actions = actionCount;
    iface->get_name = actionName;
    iface->get_localized_name = actionName;
    iface->get_description = actionDescription;
    iface->get_keybinding = actionKeybinding;
}

static void rangeValueInit(AtkValueIface* iface)
{
    iface->get_value_and_text = rangeValueAndText;
    iface->get_range = rangeLimits;
    iface->get_increment = rangeIncrement;
    iface->set_value = rangeSet;
    iface->get_current_value = rangeCurrent;
    iface->get_minimum_value = rangeMinimum;
    iface->get_maximum_value = rangeMaximum;
    iface->get_minimum_increment = rangeStep;
    iface->set_current_value = rangeSetCurrent;
}

static void textInit(AtkTextIface* iface)
{
    iface->get_text = textBetween;
    iface->get_character_count = characterCount;
    iface->get_character_at_offset = characterAt;
    iface->get_caret_offset = caretOffset;
    // This and the older text_at_offset both end in stringAt, so they cut words and lines alike.
    iface->get_string_at_offset = stringAt;
    iface->get_text_at_offset = textAtOffset;
    iface->get_character_extents = characterExtents;
    iface->get_range_extents = rangeExtents;
}

static void textComponentInit(AtkComponentIface* iface) { iface->get_extents = textExtents; }

// --- the tree -----------------------------------------------------------------------------

namespace {

// Gives back an object with one reference, which the tree holds until its destructor. The fields
// are set before the role and the parent, because those two calls send notifications, and whoever
// hears them may ask the object for something.
AtkObject* makeNode(GType type, AtspiTree::Nodes& nodes, Kind kind, int index, AtkRole role, AtkObject* parent)
{
    AtkObject* object = ATK_OBJECT(g_object_new(type, nullptr));
    OptikNode* node = nodeOf(object);
    node->nodes = &nodes;
    node->kind = static_cast<int>(kind);
    node->index = index;
    atk_object_set_role(object, role);
    if (parent) atk_object_set_parent(object, parent);
    return object;
}

}  // namespace

AtspiTree::AtspiTree(const std::string& title, AtspiSource& source)
    : nodes_(std::make_unique<Nodes>(title, source))
{
    // Nodes must exist first, as each object stores its address. The parents come before their
    // children for makeNode's sake. No screen is read here: last stays empty until the first
    // follow, which tells the differences from that empty state.
    Nodes& n = *nodes_;
    n.application = makeNode(optik_node_get_type(), n, Kind::application, 0, ATK_ROLE_APPLICATION, nullptr);
    n.frame = makeNode(optik_frame_get_type(), n, Kind::frame, 0, ATK_ROLE_FRAME, n.application);
    for (int i = 0; i < frameChildCount; ++i) {
        const Child child = childAt(i);
        // The notification and the status bar stay plain nodes: their words are their names, so
        // they need no interface.
        GType type = child.kind == Kind::button  ? optik_button_get_type()
                     : child.kind == Kind::range ? optik_range_get_type()
                     : isText(child.kind)        ? optik_text_get_type()
                                                 : optik_node_get_type();
        n.children[static_cast<std::size_t>(i)] = makeNode(type, n, child.kind, i, child.role, n.frame);
    }
}

// Gives up the tree's own references; others may still hold some. The layer therefore shuts the
// bridge down before it destroys the tree, since an object asked afterwards would reach for Nodes
// that are gone.
AtspiTree::~AtspiTree()
{
    for (AtkObject* child : nodes_->children) g_object_unref(child);
    g_object_unref(nodes_->frame);
    g_object_unref(nodes_->application);
}

AtkObject* AtspiTree::root() const { return nodes_->application; }

// A range whose value, limits or text changed tells it as a value change.
void AtspiTree::followRanges(const AccessibleScreen& before, const AccessibleScreen& now)
{
    // Here id is the position in the array, which is also the order of the sliders among the
    // children. The id sent with a request is a field of the range itself.
    for (int id = 0; id < accessibleRangeCount; ++id) {
        const auto at = static_cast<std::size_t>(id);
        if (before.ranges[at] == now.ranges[at]) continue;
        AtkObject* slider = nodes_->children[static_cast<std::size_t>(rangesFrom + id)];
        // Told in two forms, for listeners of the newer signal, which carries value and text, and
        // for those that watch the older property.
        g_signal_emit_by_name(slider, "value-changed", now.ranges[at].value, now.ranges[at].valueText.c_str());
        g_object_notify(G_OBJECT(slider), "accessible-value");
    }
}

// The bits passed in are not used: any call compares the whole screen, and one that finds no
// difference sends nothing.
void AtspiTree::follow(unsigned)
{
    Nodes& n = *nodes_;
    // The copy is read whole and compared with what was told: the change bits may come
    // together from several refreshes.
    const AccessibleScreen before = n.last;
    // Replaced before the first signal goes out, so that a listener which asks back in the middle
    // of one gets the new state. The old copy lives on in before for the comparison.
    n.last = n.source.screen();
    const AccessibleScreen& now = n.last;
    const WindowPlace place = n.source.windowPlace();

    for (int position = 0; position < accessibleControlCount; ++position) {
        const AccessibleControl& was = before.view.controls[static_cast<std::size_t>(position)];
        const AccessibleControl& is = now.view.controls[static_cast<std::size_t>(position)];
        AtkObject* button = n.button(position);
        if (was.name != is.name) g_object_notify(G_OBJECT(button), "accessible-name");
        if (was.enabled != is.enabled) {
            stateChange(button, ATK_STATE_ENABLED, is.enabled);
            stateChange(button, ATK_STATE_SENSITIVE, is.enabled);
        }
        // This covers a box that changed on the page; a window that moved under unchanged boxes is
        // placeChanged's part.
        if (was.box != is.box) boundsChanged(button, screenRectOf(is.box, place));
    }
    // The ring leaves one button before it comes to the next.
    for (int position = 0; position < accessibleControlCount; ++position) {
        // Two passes over the buttons, whichever way the focus goes: from button 5 to button 2, a
        // single pass would report 2 as focused before 5 had lost it.
        const auto p = static_cast<std::size_t>(position);
        if (before.view.controls[p].focused && !now.view.controls[p].focused)
            stateChange(n.button(position), ATK_STATE_FOCUSED, false);
    }
    for (int position = 0; position < accessibleControlCount; ++position) {
        const auto p = static_cast<std::size_t>(position);
        if (!before.view.controls[p].focused && now.view.controls[p].focused)
            stateChange(n.button(position), ATK_STATE_FOCUSED, true);
    }
    if (before.status != now.status) g_object_notify(G_OBJECT(n.child(Kind::statusBar)), "accessible-name");
    // Compares the serial, not the words, so that the same sentence announced twice is said twice.
    if (before.announcementSerial != now.announcementSerial) {
        // A notification is said when it shows: it goes and comes again with each new one.
        AtkObject* note = n.child(Kind::notification);
        g_object_notify(G_OBJECT(note), "accessible-name");
        // The pair is sent for the listener's sake: without the false, a notification that already
        // shows would bring no new change to react to.
        stateChange(note, ATK_STATE_SHOWING, false);
        stateChange(note, ATK_STATE_SHOWING, true);
    }
    for (Kind kind : {Kind::heading, Kind::worksheet, Kind::infoCard, Kind::scene, Kind::helpCard}) {
        const std::size_t which = textIndexOf(kind);
        if (before.texts[which] != now.texts[which]) textReplaced(n.child(kind), before.texts[which], now.texts[which]);
        const AccessiblePlace& was = before.textPlaces[which];
        const AccessiblePlace& is = now.textPlaces[which];
        if (was.box != is.box) boundsChanged(n.child(kind), screenRectOf(is.box, place));
        if (was.shown != is.shown) stateChange(n.child(kind), ATK_STATE_SHOWING, is.shown);
    }
    followRanges(before, now);
}

void AtspiTree::placeChanged()
{
    Nodes& n = *nodes_;
    const WindowPlace before = n.lastPlace;
    // Stored before any signal, as in follow, so that the frame's ACTIVE state already agrees when
    // a listener asks for it.
    n.lastPlace = n.source.windowPlace();
    const WindowPlace& now = n.lastPlace;
    if (before.active != now.active) {
        stateChange(n.frame, ATK_STATE_ACTIVE, now.active);
        // This goes out before the start values, so that the window is known as active when they
        // are told. sayStartValues is asked only when the window becomes active; when it returns
        // true, follow picks up what it changed in the screen.
        g_signal_emit_by_name(n.frame, now.active ? "activate" : "deactivate");
        // After the window's name, once: where everything stands.
        if (now.active && n.source.sayStartValues()) follow(noticeTold);
    }
    const bool moved = before.x != now.x || before.y != now.y || before.width != now.width
                       || before.height != now.height || before.outW != now.outW || before.outH != now.outH;
    // Gaining or losing the keyboard alone moves nothing and ends here.
    if (!moved) return;
    // The children move with the window although their page boxes are the same, so follow would
    // find no difference; their new screen places have to be told from here.
    boundsChanged(n.frame, windowRect(now));
    for (int position = 0; position < accessibleControlCount; ++position)
        boundsChanged(n.button(position),
                      screenRectOf(n.last.view.controls[static_cast<std::size_t>(position)].box, now));
    for (Kind kind : {Kind::heading, Kind::worksheet, Kind::infoCard, Kind::scene, Kind::helpCard})
        boundsChanged(n.child(kind), screenRectOf(n.last.textPlaces[textIndexOf(kind)].box, now));
}
