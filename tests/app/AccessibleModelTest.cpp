// The accessible model: the one view assistive technology reads and the one way in for its
// presses and focus moves, on the headless backend.
#include <gtest/gtest.h>

#include <string>

#include "app/AccessibleModel.h"
#include "app/KeyboardRoute.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "tests/app/AppFixture.h"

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

// Just the heading is compared whole. For the worksheet the first line, 11 bytes with its newline,
// is enough to show that the right text was picked.
TEST_F(Model, ScreenTextsAreTheHeadingWorksheetAndCard)
{
    EXPECT_EQ(accessibleText(AccessibleText::heading), "Abbildung mit Linsen\n");
    EXPECT_EQ(accessibleText(AccessibleText::worksheet).substr(0, 11), "Aufgabe 1:\n");
    EXPECT_FALSE(accessibleText(AccessibleText::infoCard).empty());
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
