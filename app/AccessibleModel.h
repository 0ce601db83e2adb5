// What assistive technology needs of the program, as one read-only view, and the one way in
// for a press or a focus move from outside (a screen reader, a switch, voice control). The
// platforms' accessible layers use only this header: they never read the bench record, the
// panel or the keyboard's focus themselves. Texts are UTF-8, in the run's language.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneWords.h"

// Where a control stands on the picture, in page pixels, edges included: the bounds of its
// focus ring. Empty (right < left) until the panel is drawn.
struct AccessibleBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool operator==(const AccessibleBox&) const = default;
};

// One panel control. Its id is its index in the panel layout table: stable for the whole run.
struct AccessibleControl {
    int id = -1;
    std::string name;       // as a screen reader says it: "Gegenstand nach links"
    AccessibleBox box;
    bool enabled = false;   // a press would act now; false at the control's limit
    bool focused = false;   // the keyboard's focus ring stands on it
};

inline constexpr int accessibleControlCount = 9;

struct AccessibleView {
    std::array<AccessibleControl, accessibleControlCount> controls;  // in tab order
    int focused = -1;  // the id of the focused control, or -1 while the ring is hidden
};

// The controls and the focus as they are now.
AccessibleView accessibleView();
// One control by id; for an id outside the panel, a control with id -1, an empty name and
// an empty box.
AccessibleControl accessibleControl(int id);

// The bench's five values as a sentence, joined by the language's separator
// (accessibleValueSeparator: ", ", in Arabic and Persian "، ")
// ("Gegenstandsweite g 75 mm, Bildweite b 50 mm, ...",
// of the last composed frame), and those of them that changed since the previous read, in
// the same form ("Bildweite b 23,8 mm, Bildgröße B 2 mm"); empty when none did. The first
// read after start-up counts every value as changed. Reading is the only thing that moves
// "the previous read".
std::string_view accessibleValueSeparator();
struct AccessibleStatus {
    std::string text;
    std::string changed;
    SceneFacts scene;  // of the same frame, for the news of a change (sceneNews)
};
AccessibleStatus readAccessibleStatus();

// The texts of the screen: lines, each ended by a line feed. The heading, the worksheet and
// the cards are fixed; the scene is what the picture shows now, in one line (sceneText).
// The help card comes last, so that the older texts keep their places.
enum class AccessibleText { heading, worksheet, infoCard, scene, helpCard };
inline constexpr int accessibleTextCount = 5;
std::string accessibleText(AccessibleText which);
// What a screen reader calls the text: empty for the heading, "Arbeitsblatt", "Info",
// "Bildbeschreibung", "Hilfe: Tasten und Maus".
std::string accessibleTextName(AccessibleText which);

// Where a text stands on the picture and whether it is there now: the heading and the
// worksheet always, a card while it is shown, the scene (the bench between the heading and
// the panel's captions) while no card lies over it. A screen reader's review takes the
// text's lines as equal bands of the box, top down.
struct AccessiblePlace {
    AccessibleBox box;
    bool shown = false;
    bool operator==(const AccessiblePlace&) const = default;
};
AccessiblePlace accessibleTextPlace(AccessibleText which);

// The way in. The program reads its input as key strings, so a request from outside becomes
// the key strings the platform queues in order with the keys it reads itself (the same road
// a real key takes, pauses and held-key repeats included):
// - focus: onto control `control`, or off every control for an id outside the panel;
// - press: the control `control` once, as focus then Enter do, in one key string (acting
//   whole or not at all); nothing for an id outside;
// - enter / space: presses the focused control, as those keys do; `repeat` marks the
//   platform's auto-repeat of a held key.
enum class AccessibleAction { focus, press, enter, space };
struct AccessibleKey {
    std::string key;
    bool repeat = false;
};
std::vector<AccessibleKey> accessibleKeys(AccessibleAction action, int control = -1,
                                          bool repeat = false);

// What is said at once, beside the values that are said once they rest: the info card as it
// opens, why a press changed nothing. The serial grows with each, the same text again too.
struct AccessibleNotice {
    std::string text;
    std::uint32_t serial = 0;  // 0: none yet
};
AccessibleNotice accessibleNotice();

// The run's language as a locale's language code ("de", "tr"): the tree's locale.
std::string_view accessibleLanguage();

// Forgets the previous read of the status; start-up calls it.
void resetAccessibleModel();

// The three values a screen reader can set directly, as adjustable ranges after the nine
// controls: by id 0 object distance, 1 object height, 2 focal length. In millimetres, with
// the limits as they stand now (the object distance's lower limit follows the focal length,
// the focal length's upper limit the object distance) and the steps the bench moves in.
inline constexpr int accessibleRangeCount = 3;
struct AccessibleRange {
    int id = -1;
    std::string name;       // as the values' sentence names it: "Gegenstandsweite g"
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double step = 0.0;
    std::string valueText;  // as the sentence says it: "75 mm"
    bool operator==(const AccessibleRange&) const = default;
};
std::array<AccessibleRange, accessibleRangeCount> accessibleRanges();
// One range by id; for any other id, a range with id -1 and nothing in it.
AccessibleRange accessibleRange(int id);
// A request to set range `range` to `millimetres`, as the one key string the platform
// queues with the others: the value goes onto the range's steps here (the nearest, an exact
// half step to the even one), and onto its limits as the bench stands when the program reads
// the key; one frame follows. Nothing for another id or a value that is no number.
std::vector<AccessibleKey> accessibleValueKeys(int range, double millimetres);
