// The accessible model: the one view assistive technology reads and the one way in for its
// presses and focus moves, on the headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/AccessibleModel.h"
#include "app/Frame.h"
#include "app/KeyboardRoute.h"
#include "app/Notices.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "records/BenchState.h"
#include "tests/app/AppFixture.h"
#include "texts/Language.h"

namespace {

using Model = StartedProgram;

// The index in the table is the tab position and id is the panel's number for that control. Both
// are compared, so the right set of controls in a wrong order still fails.
struct Expected {
    int id;
    const char* name;
};

// Left to right as the panel shows them; names in UTF-8.
constexpr Expected tabbed[accessibleControlCount] = {
    {infoButton, "Info"},
    {objectLeftButton, "Gegenstand nach links"},
    {objectRightButton, "Gegenstand nach rechts"},
    {sizeDownButton, "Gegenstand kleiner"},
    {sizeUpButton, "Gegenstand gr\u00f6\u00dfer"},
    {startPositionButton, "Startposition"},
    {focalLeftButton, "Brennweite kleiner"},
    {focalRightButton, "Brennweite gr\u00f6\u00dfer"},
    {endButton, "Ende"},
};

// Each box is checked against focusRingBox() for the same id, so the place told to assistive
// technology and the focus ring cannot drift apart.
TEST_F(Model, ListsTheNineControlsInTabOrderWithNamesAndTheirRingsBoxes)
{
    const AccessibleView view = accessibleView();
    // -1 means that no control has the focus, the state right after start-up.
    EXPECT_EQ(view.focused, -1);
    for (int position = 0; position < accessibleControlCount; ++position) {
        const AccessibleControl& control = view.controls[position];
        SCOPED_TRACE(position);
        EXPECT_EQ(control.id, tabbed[position].id);
        EXPECT_EQ(control.name, tabbed[position].name);
        const RingBox ring = focusRingBox(control.id);
        EXPECT_EQ(control.box.left, ring.left);
        EXPECT_EQ(control.box.top, ring.top);
        EXPECT_EQ(control.box.right, ring.right);
        EXPECT_EQ(control.box.bottom, ring.bottom);
        // Two empty boxes would also compare equal above. This line rules them out, since an empty
        // box has its right edge left of its left edge.
        EXPECT_LT(control.box.left, control.box.right);
        EXPECT_FALSE(control.focused);
    }
}

TEST_F(Model, AControlOutsideThePanelHasNoIdNameOrBox)
{
    // These are the ids just outside the valid range 0 to accessibleControlCount - 1; -1 is also
    // what the view reports when nothing has the focus.
    for (int id : {-1, accessibleControlCount}) {
        const AccessibleControl control = accessibleControl(id);
        EXPECT_EQ(control.id, -1);
        EXPECT_TRUE(control.name.empty());
        EXPECT_LT(control.box.right, control.box.left);
        EXPECT_FALSE(control.enabled);
    }
}

// The larger button acts below a height of 140 px: enabled at 138, not at 140.
TEST_F(Model, EnabledIsWhetherAPressWouldActNow)
{
    // The limit is compared before the step: at 138 a press still acts and takes the height to
    // 142, while at 140 it is refused.
    setBench({bench.objectX, 138, bench.focalLength});
    EXPECT_TRUE(accessibleControl(sizeUpButton).enabled);
    setBench({bench.objectX, 140, bench.focalLength});
    EXPECT_FALSE(accessibleControl(sizeUpButton).enabled);
    // The limits are separate for each direction, so the smaller button stays enabled where the
    // larger one is not.
    EXPECT_TRUE(accessibleControl(sizeDownButton).enabled);
}

// Reading has a side effect: readAccessibleStatus() remembers what it has reported, and the next
// read lists as changed just the values that differ from it. The order of the reads below is
// therefore part of the test.
TEST_F(Model, StatusSaysWhatChangedSinceThePreviousRead)
{
    const AccessibleStatus first = readAccessibleStatus();
    EXPECT_EQ(first.text,
              "Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgr\u00f6\u00dfe G 25 mm, "
              "Bildgr\u00f6\u00dfe B 16,8 mm, Brennweite f 30 mm");
    // With no earlier read in this run, the whole text counts as changed.
    EXPECT_EQ(first.changed, first.text);
    EXPECT_EQ(readAccessibleStatus().changed, "");

    keyPass("g");  // G grows by 2 px, B with it; g, b and f stay
    const AccessibleStatus taller = readAccessibleStatus();
    // Four pixels are one millimetre. G goes from 100 to 102 px, so 25.5 mm; B goes from 67 px
    // (16.75, shown as 16,8) to 102 * 200 / 300 = 68 px, so 17 mm.
    EXPECT_EQ(taller.changed, "Gegenstandsgr\u00f6\u00dfe G 25,5 mm, Bildgr\u00f6\u00dfe B 17 mm");
    EXPECT_EQ(readAccessibleStatus().changed, "");
    // An empty change does not empty the text: it still holds all five values.
    EXPECT_EQ(readAccessibleStatus().text, taller.text);
}

TEST_F(Model, ScreenTextsAreTheHeadingWorksheetAndCards)
{
    EXPECT_EQ(accessibleText(AccessibleText::heading), "Abbildung mit Linsen\n");
    EXPECT_EQ(accessibleText(AccessibleText::worksheet).substr(0, 11), "Aufgabe 1:\n");
    EXPECT_FALSE(accessibleText(AccessibleText::infoCard).empty());
    // The help card as it draws: its title first, then every key's line.
    const std::string help = accessibleText(AccessibleText::helpCard);
    EXPECT_EQ(help.substr(0, help.find('\n')), "Hilfe: Tasten und Maus");
    EXPECT_NE(help.find("F1, ?: diese Hilfe"), std::string::npos);
    EXPECT_EQ(accessibleTextName(AccessibleText::helpCard), "Hilfe: Tasten und Maus");
}

// Where each text stands, for a screen reader's review of the window: the heading and the
// worksheet as drawn, the scene on the bench between them and the panel's captions, a card
// over its frame while it is on the picture, and the scene then not.
TEST_F(Model, TextsStandWhereTheyAreDrawnAndACardWhileItIsShown)
{
    using Box = AccessibleBox;
    const auto place = [](AccessibleText which) { return accessibleTextPlace(which); };
    EXPECT_EQ(place(AccessibleText::heading), (AccessiblePlace{Box{320, 10, 479, 25}, true}));
    EXPECT_EQ(place(AccessibleText::worksheet), (AccessiblePlace{Box{0, 368, 799, 575}, true})) << "rows 24 to 36";
    EXPECT_EQ(place(AccessibleText::scene), (AccessiblePlace{Box{0, 26, 799, bench.panelY - 21}, true}));
    EXPECT_EQ(place(AccessibleText::infoCard), (AccessiblePlace{Box{100, 100, 479, 319}, false}));
    EXPECT_EQ(place(AccessibleText::helpCard), (AccessiblePlace{Box{40, 40, 759, 343}, false}));

    tellHelpCard();
    EXPECT_TRUE(place(AccessibleText::helpCard).shown);
    EXPECT_FALSE(place(AccessibleText::scene).shown) << "the card covers the bench";
    EXPECT_FALSE(place(AccessibleText::infoCard).shown);
    EXPECT_TRUE(place(AccessibleText::worksheet).shown);
    composeFrame();
    EXPECT_FALSE(place(AccessibleText::helpCard).shown) << "the next frame removes it";
    EXPECT_TRUE(place(AccessibleText::scene).shown);
    tellInfoCard();
    EXPECT_TRUE(place(AccessibleText::infoCard).shown);
    EXPECT_FALSE(place(AccessibleText::scene).shown);
    composeFrame();
    EXPECT_FALSE(place(AccessibleText::infoCard).shown);

    // In English the heading is centred where the German one is, and the worksheet's last row
    // says what the symbols stand for.
    chooseLanguage(Language::en);
    EXPECT_EQ(place(AccessibleText::heading).box, (Box{292, 10, 507, 25})) << accessibleText(AccessibleText::heading);
    EXPECT_EQ(place(AccessibleText::worksheet).box, (Box{0, 368, 799, 591})) << "rows 24 to 37";
    chooseLanguage(Language::de);
}

// Types the keys of one request into the backend, all at the same time. Nothing happens until loop
// passes read them, one key per pass, so the caller has to run enough passes afterwards.
void deliver(HeadlessBackend& backend, std::uint64_t at, AccessibleAction action, int control = -1,
             bool repeat = false)
{
    for (const AccessibleKey& key : accessibleKeys(action, control, repeat)) {
        if (key.repeat)
            backend.typeRepeat(key.key, at);
        else
            backend.typeKey(key.key, at);
    }
}

// A press from outside takes the keys' road: focus onto the control, then its press once.
TEST_F(Model, APressFromOutsideFocusesThenPressesOnce)
{
    const Movable before = movable();
    deliver(backend, now(), AccessibleAction::press, objectRightButton);
    // The pointer rests off the panel with no button down, so any change comes from the keys. A
    // press applied twice would show as 8 px in place of 4.
    for (int pass = 0; pass < 3; ++pass) passWithMouse(700, 200, noButton);
    // 4 px is the step of the panel button. The key "r" steps by 2 and would be refused at 100 px,
    // so the press did go through the control.
    EXPECT_EQ(movable(), (Movable{before.objectX + 4, before.objectHeight, before.focalLength}));
    EXPECT_EQ(accessibleView().focused, objectRightButton);
    EXPECT_TRUE(accessibleControl(objectRightButton).focused);
}

TEST_F(Model, FocusMovesOntoAControlAndOffAll)
{
    deliver(backend, now(), AccessibleAction::focus, focalLeftButton);
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(accessibleView().focused, focalLeftButton);
    deliver(backend, now(), AccessibleAction::focus, -1);
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(accessibleView().focused, -1);
    // The view's -1 and the panel's own noFocus are separate values; both have to report the loss
    // of focus.
    EXPECT_EQ(panelFocus.control, noFocus);
}

TEST_F(Model, KeysOfEachRequest)
{
    // A press needs a real control, so an id outside the panel yields no keys and deliver() would
    // type nothing. For a focus request -1 is valid and takes the focus away.
    EXPECT_TRUE(accessibleKeys(AccessibleAction::press, accessibleControlCount).empty());
    EXPECT_TRUE(accessibleKeys(AccessibleAction::press, -1).empty());
    const auto space = accessibleKeys(AccessibleAction::space, -1, true);
    // The assertion stops the test here if the list is empty, before space[0] would read past its
    // end.
    ASSERT_EQ(space.size(), 1u);
    EXPECT_EQ(space[0].key, spaceKey);
    EXPECT_TRUE(space[0].repeat);
    const auto enter = accessibleKeys(AccessibleAction::enter);
    ASSERT_EQ(enter.size(), 1u);
    EXPECT_EQ(enter[0].key, enterKey);
    EXPECT_FALSE(enter[0].repeat);
}

}  // namespace

// Before the panel is drawn the controls have no places yet.
TEST(ModelBeforeThePanel, BoxesAreEmpty)
{
    // No fixture runs here, and bench is shared by all tests of the process. Without this reset
    // the panel table of an earlier test could still supply places.
    bench = BenchState{};
    for (int id = 0; id < accessibleControlCount; ++id) {
        const AccessibleControl control = accessibleControl(id);
        // The id is known without a drawn panel; just the box depends on the first frame.
        EXPECT_EQ(control.id, id);
        EXPECT_LT(control.box.right, control.box.left);
    }
}

// The three values a screen reader sets directly.
namespace {

using Ranges = StartedProgram;

constexpr int distanceRange = 0;
constexpr int heightRange = 1;
constexpr int focalRange = 2;

struct ExpectedRange {
    const char* name;
    double value, minimum, maximum, step;
    const char* valueText;
};

// At the start: objectX 100, G 100 px, f 120 px, the lens at 400.
constexpr ExpectedRange atStart[accessibleRangeCount] = {
    {"Gegenstandsweite g", 75.0, 30.5, 235.5, 0.5, "75 mm"},
    {"Gegenstandsgr\u00f6\u00dfe G", 25.0, 0.0, 50.25, 0.25, "25 mm"},
    {"Brennweite f", 30.0, 16.5, 45.0, 0.5, "30 mm"},
};

TEST_F(Ranges, NameValueLimitsStepsAndTextOfEach)
{
    const auto ranges = accessibleRanges();
    for (int id = 0; id < accessibleRangeCount; ++id) {
        SCOPED_TRACE(id);
        const AccessibleRange& range = ranges[id];
        EXPECT_EQ(range.id, id);
        EXPECT_EQ(range.name, atStart[id].name);
        EXPECT_EQ(range.value, atStart[id].value);
        EXPECT_EQ(range.minimum, atStart[id].minimum);
        EXPECT_EQ(range.maximum, atStart[id].maximum);
        EXPECT_EQ(range.step, atStart[id].step);
        EXPECT_EQ(range.valueText, atStart[id].valueText);
        EXPECT_EQ(accessibleRange(id), range);
    }
    for (int id : {-1, accessibleRangeCount}) {
        EXPECT_EQ(accessibleRange(id).id, -1);
        EXPECT_TRUE(accessibleRange(id).name.empty());
        EXPECT_TRUE(accessibleValueKeys(id, 50.0).empty());
    }
}

// The object distance's lower limit is the focal length + 2 px, the focal length's upper
// limit the object distance - 2 px (below 180 px).
TEST_F(Ranges, EachLimitFollowsTheOtherValue)
{
    setBench({300, 100, 66});  // g 100 px
    EXPECT_EQ(accessibleRange(focalRange).maximum, 24.5);
    EXPECT_EQ(accessibleRange(distanceRange).minimum, 17.0);
    setBench({100, 37, 178});
    EXPECT_EQ(accessibleRange(distanceRange).minimum, 45.0);
    EXPECT_EQ(accessibleRange(heightRange).valueText, "9,25 mm");
    EXPECT_EQ(accessibleRange(distanceRange).valueText, "75 mm");
}

struct SetCase {
    Movable from;
    int range;
    double millimetres;
    Movable to;
};

// Onto the steps (an exact half step to the even count), then the limits as they stand.
const SetCase setCases[] = {
    {{100, 100, 120}, distanceRange, 60.0, {160, 100, 120}},
    {{100, 100, 120}, distanceRange, 60.25, {160, 100, 120}},   // 241 px: 120.5 steps, to 120
    {{100, 100, 120}, distanceRange, 60.75, {156, 100, 120}},   // 243 px: 121.5 steps, to 122
    {{100, 100, 120}, distanceRange, 60.2, {160, 100, 120}},
    {{100, 100, 120}, distanceRange, 30.0, {278, 100, 120}},    // g >= f + 2
    {{100, 100, 120}, distanceRange, 1.0e300, {-542, 100, 120}},
    {{100, 100, 120}, distanceRange, -1.0e300, {278, 100, 120}},
    {{100, 100, 120}, heightRange, 30.125, {100, 120, 120}},    // 120.5 px, to 120
    {{100, 100, 120}, heightRange, 30.375, {100, 122, 120}},    // 121.5 px, to 122
    {{100, 100, 120}, heightRange, 50.25, {100, 201, 120}},
    {{100, 100, 120}, heightRange, 51.0, {100, 201, 120}},
    {{100, 100, 120}, heightRange, -3.0, {100, 0, 120}},
    {{100, 100, 120}, focalRange, 40.0, {100, 100, 160}},
    {{100, 100, 120}, focalRange, 45.5, {100, 100, 180}},
    {{100, 100, 120}, focalRange, 10.0, {100, 100, 66}},
    {{300, 100, 66}, focalRange, 30.0, {300, 100, 98}},         // f <= g - 2
    {{300, 100, 66}, focalRange, 24.5, {300, 100, 98}},
};

TEST_F(Ranges, ASetValueTakesTheKeysRoadToTheNearestAllowedValue)
{
    for (const SetCase& c : setCases) {
        SCOPED_TRACE(testing::Message() << c.range << " to " << c.millimetres);
        setBench(c.from);
        const auto keys = accessibleValueKeys(c.range, c.millimetres);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_FALSE(keys[0].repeat);
        keyPass(keys[0].key);
        EXPECT_EQ(movable(), c.to);
        EXPECT_EQ(accessibleRange(c.range).value * 4, c.range == distanceRange
                                                          ? 400 - c.to.objectX
                                                          : c.range == heightRange
                                                                ? c.to.objectHeight
                                                                : c.to.focalLength);
    }
}

TEST_F(Ranges, AValueThatIsNoNumberSetsNothing)
{
    EXPECT_TRUE(accessibleValueKeys(distanceRange, std::nan("")).empty());
}

// One frame with the new values, no pause; the status tells what changed, as after a press.
TEST_F(Ranges, ASetValueRedrawsOnceWithNoPauseAndIsSaid)
{
    readAccessibleStatus();
    const int presents = backend.presentCount();
    const std::uint64_t before = now();
    keyPass(accessibleValueKeys(distanceRange, 60.0)[0].key);
    EXPECT_EQ(backend.presentCount(), presents + 1);
    EXPECT_EQ(now(), before);
    const std::string changed = readAccessibleStatus().changed;
    EXPECT_EQ(changed.substr(0, 26), "Gegenstandsweite g 60 mm, ");
}

// Keys that only look like range keys are none: they change nothing.
TEST_F(Ranges, AMalformedRangeKeyChangesNothing)
{
    const Movable before = movable();
    for (const std::string& key : {rangeKeyOf(3, 240), rangeKeyOf(0, 240) + "x",
                                  std::string{'\xFF', '\xFA'}, std::string{'\xFF', '\xFA', '-'},
                                  std::string{'\xFF', '\xFA'} + "12345678"})
        keyPass(key);
    EXPECT_EQ(movable(), before);
    keyPass(rangeKeyOf(0, 240));  // and the well-formed one does
    EXPECT_EQ(movable().objectX, 160);
}

}  // namespace
