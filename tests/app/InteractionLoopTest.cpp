// The interaction loop, pass by pass: keyboard commands, the panel's control table and its
// hit test, the pause of a click pass, redraws, the info card and the ways to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/Appearance.h"
#include "tests/app/AppFixture.h"

namespace {

// ---- keyboard commands ----------------------------------------------------------------

struct KeyCase {
    const char* name;
    Movable before;
    // A special key is a two-character string that starts with the byte 0xFF; an ordinary key is a
    // single character.
    std::string key;
    Movable after;
};

// GoogleTest finds this overload through the namespace of KeyCase and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyCommand : public StartedProgram, public ::testing::WithParamInterface<KeyCase> {};

// Every key string causes a new frame, whether or not its command acts; none pauses.
TEST_P(KeyCommand, ChangesWithinItsLimitAndRedraws)
{
    const KeyCase& c = GetParam();
    setBench(c.before);
    // Read after setBench, because setBench draws a frame itself and would otherwise count as the
    // redraw under test.
    const int presents = backend.presentCount();
    const std::uint64_t start = now();

    // A pass returns true when the loop should end, so false here also shows that "\xFF" "K" is
    // not taken for the quit key "\xFF" "k".
    EXPECT_FALSE(keyPass(c.key));

    EXPECT_EQ(movable(), c.after);
    EXPECT_EQ(bench.lastKey, c.key);
    EXPECT_GT(backend.presentCount(), presents);
    EXPECT_EQ(now(), start);
}

// A limit is compared before the step is taken, so a value can end one step beyond it. "g" adds 2
// while the height is below 200: 199 becomes 201, while 200 stays. "r" and "l" move by 2 and "k"
// lowers by 1. For "r" with f = 120 the limit is 400 - 3 * 120 = 40, so 38 moves to 40 and 40
// stays.
const KeyCase keyCases[] = {
    // "r" acts while the object stands more than three focal lengths from the lens.
    {"r_atStart", {100, 100, 120}, "r", {100, 100, 120}},
    {"r_farLeft", {-100, 100, 120}, "r", {-98, 100, 120}},
    {"r_justBeyondThreeF", {38, 100, 120}, "r", {40, 100, 120}},
    {"r_atThreeF", {40, 100, 120}, "r", {40, 100, 120}},
    {"g_at199", {100, 199, 120}, "g", {100, 201, 120}},
    {"g_at200", {100, 200, 120}, "g", {100, 200, 120}},
    {"g_at201", {100, 201, 120}, "g", {100, 201, 120}},
    {"k_at1", {100, 1, 120}, "k", {100, 0, 120}},
    {"k_at0", {100, 0, 120}, "k", {100, 0, 120}},
    {"l_atStart", {100, 100, 120}, "l", {98, 100, 120}},
    {"l_atMinus538", {-538, 100, 120}, "l", {-540, 100, 120}},
    {"l_atMinus540", {-540, 100, 120}, "l", {-540, 100, 120}},
    // Compared whole and case-sensitively: these only redraw.
    {"upperR", {-100, 100, 120}, "R", {-100, 100, 120}},
    {"upperG", {100, 100, 120}, "G", {100, 100, 120}},
    {"digitOne", {100, 100, 120}, "1", {100, 100, 120}},
    {"specialKeyG", {100, 100, 120}, "\xFF" "G", {100, 100, 120}},
    {"specialKeyK", {100, 100, 120}, "\xFF" "K", {100, 100, 120}},
    {"byteFF", {100, 100, 120}, "\xFF", {100, 100, 120}},
};

// The case name becomes part of the test name, so it must be unique in the table and hold letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCommand, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Keys = StartedProgram;

TEST_F(Keys, R_StepsRightUntilThreeFocalLengths)
{
    setBench({-100, 100, 120});
    // From -100 it takes 70 steps of 2 to reach 40; the other 30 passes check that the object
    // stays there.
    for (int i = 0; i < 100; ++i) keyPass("r");
    EXPECT_EQ(bench.objectX, 40);  // 40 < 400 - 2 * 180 fails
}

// c turns the contrast mode on and off: the frame of that pass shows it (two-pixel dark rays),
// the bench stays where it was, and a second c gives the start frame back pixel for pixel.
TEST_F(Keys, C_TurnsTheContrastModeOnAndOff)
{
    // A copy is kept because the two key passes below draw over the display page before the
    // comparison.
    const std::vector<std::uint32_t> start(pagePixels(displayPage).begin(), pagePixels(displayPage).end());
    keyPass("c");
    EXPECT_TRUE(appearance.contrast);
    EXPECT_EQ(bench.objectX, 100);
    EXPECT_EQ(pagePixel(displayPage, 101, 40), palette().ray);
    EXPECT_EQ(pagePixel(displayPage, 102, 41), palette().ray);
    keyPass("c");
    EXPECT_FALSE(appearance.contrast);
    const std::vector<std::uint32_t> back(pagePixels(displayPage).begin(), pagePixels(displayPage).end());
    EXPECT_TRUE(back == start);
}

TEST_F(Keys, PassWithoutKeyOrClickNeitherDrawsNorWaits)
{
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    // The mouse stands on a control that would act at this position, so the button state alone
    // prevents the click. The value -1 has all bits set, the left button's among them, and still
    // does not count as a left click.
    for (int buttons : {0, -1}) EXPECT_FALSE(passWithMouse(middleX(objectRightButton), middleY(), buttons));
    EXPECT_EQ(backend.presentCount(), presents);
    EXPECT_EQ(now(), start);
    EXPECT_EQ(bench.lastKey, "");
}

TEST_F(Keys, OneKeyPerPass)
{
    // Both keys are due at the same moment, yet a pass takes one from the queue and leaves the
    // other: the height goes 100, 102, 104.
    backend.typeKey("g", now());
    backend.typeKey("g", now());
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(bench.objectHeight, 102);
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(bench.objectHeight, 104);
}

// ---- panel control table --------------------------------------------------------------

struct ClickCase {
    const char* name;
    PanelControl control;
    Movable before;
    Movable after;  // equal to before: the control is refused
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class PanelClick : public StartedProgram, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PanelClick, ActsWithinItsLimitThenPauses)
{
    const ClickCase& c = GetParam();
    setBench(c.before);
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    // A changed bench shows that the control acted. The start position button is the exception: it
    // acts even when the bench already stands at the start, so before and after may be equal while
    // a frame is still drawn.
    const bool acts = !(c.after == c.before) || c.control == startPositionButton;

    EXPECT_FALSE(clickPass(c.control));

    EXPECT_EQ(movable(), c.after);
    // An acting click puts "1" in lastKey, the place where a pass keeps its key, and a frame
    // follows. A refused click leaves lastKey as it was and draws nothing.
    EXPECT_EQ(bench.lastKey, acts ? "1" : "");
    EXPECT_EQ(backend.presentCount() > presents, acts);
    // The pause belongs to the click, not to its effect, so a refused control waits the same 150
    // ms.
    EXPECT_EQ(now(), start + 150);
}

// The panel moves the object and its size by 4 and the focal length by 2, again testing the limit
// before the step. With f = 120 the right limit is 400 - 120 - 4 = 276: 274 still moves to 278,
// but 276 stays. With f = 180 it is 216, so 214 moves to 218. The size acts above 28 when
// shrinking and below 140 when growing, hence 29 to 25 and 139 to 143.
const ClickCase clickCases[] = {
    {"objectLeft", objectLeftButton, {100, 100, 120}, {96, 100, 120}},
    {"objectLeft_atMinus538", objectLeftButton, {-538, 100, 120}, {-542, 100, 120}},
    {"objectLeft_atMinus540", objectLeftButton, {-540, 100, 120}, {-540, 100, 120}},
    {"objectRight", objectRightButton, {100, 100, 120}, {104, 100, 120}},
    {"objectRight_at272", objectRightButton, {272, 100, 120}, {276, 100, 120}},
    {"objectRight_at276", objectRightButton, {276, 100, 120}, {276, 100, 120}},
    {"objectRight_at274", objectRightButton, {274, 100, 120}, {278, 100, 120}},
    {"objectRight_at278", objectRightButton, {278, 100, 120}, {278, 100, 120}},
    {"objectRight_atF180", objectRightButton, {214, 100, 180}, {218, 100, 180}},
    {"sizeDown", sizeDownButton, {100, 100, 120}, {100, 96, 120}},
    {"sizeDown_at29", sizeDownButton, {100, 29, 120}, {100, 25, 120}},
    {"sizeDown_at28", sizeDownButton, {100, 28, 120}, {100, 28, 120}},
    {"sizeUp", sizeUpButton, {100, 100, 120}, {100, 104, 120}},
    {"sizeUp_at139", sizeUpButton, {100, 139, 120}, {100, 143, 120}},
    {"sizeUp_at140", sizeUpButton, {100, 140, 120}, {100, 140, 120}},
    {"focalLeft", focalLeftButton, {100, 100, 120}, {100, 100, 118}},
    {"focalLeft_at68", focalLeftButton, {100, 100, 68}, {100, 100, 66}},
    {"focalLeft_at66", focalLeftButton, {100, 100, 66}, {100, 100, 66}},
    {"focalRight", focalRightButton, {100, 100, 120}, {100, 100, 122}},
    {"focalRight_at178", focalRightButton, {100, 100, 178}, {100, 100, 180}},
    {"focalRight_at180", focalRightButton, {100, 100, 180}, {100, 100, 180}},
    // The focal point never reaches the object: refused once X >= L - f - 4.
    {"focalRight_objectNear", focalRightButton, {274, 100, 120}, {274, 100, 122}},
    {"focalRight_objectAtLimit", focalRightButton, {276, 100, 120}, {276, 100, 120}},
    {"focalRight_objectAtLimitF80", focalRightButton, {316, 100, 80}, {316, 100, 80}},
    {"startPosition", startPositionButton, {-300, 27, 170}, {100, 100, 120}},
    {"startPosition_atStart", startPositionButton, {100, 100, 120}, {100, 100, 120}},
};

INSTANTIATE_TEST_SUITE_P(Controls, PanelClick, ::testing::ValuesIn(clickCases),
                         [](const auto& info) { return std::string(info.param.name); });

using HeldButton = StartedProgram;

TEST_F(HeldButton, ObjectRightStopsAt276FromTheStart)
{
    // The first 44 clicks cover the 176 pixels from 100 to 276; the remaining 16 are refused.
    for (int i = 0; i < 60; ++i) clickPass(objectRightButton);
    EXPECT_EQ(bench.objectX, 276);
}

TEST_F(HeldButton, ObjectRightStopsAt278AfterR)
{
    // From 100, steps of 4 land exactly on 276. One "r" of 2 pixels shifts the object to -98, off
    // that grid, so it passes 274, which is below the limit, and stops at 278.
    setBench({-100, 100, 120});
    keyPass("r");
    ASSERT_EQ(bench.objectX, -98);
    for (int i = 0; i < 120; ++i) clickPass(objectRightButton);
    EXPECT_EQ(bench.objectX, 278);
    // The tightest case: the distance is 400 - 278 = 122, exactly f + 2, so the object still
    // stands outside the focal length.
    EXPECT_GE(bench.objectDistance, bench.focalLength + 2);
}

TEST_F(HeldButton, ReachesMinus542OnlyAfterR)
{
    // 160 clicks bring the object from 100 to -540, where the control refuses the other 40. The
    // "r" below then sets it to -538, from which one more step of 4 is allowed.
    for (int i = 0; i < 200; ++i) clickPass(objectLeftButton);
    EXPECT_EQ(bench.objectX, -540);
    keyPass("r");
    ASSERT_EQ(bench.objectX, -538);
    clickPass(objectLeftButton);
    EXPECT_EQ(bench.objectX, -542);
    EXPECT_EQ(bench.objectDistance, 942);
    // The height follows from h * f / (d - f): 100 * 120 / (942 - 120) is about 14.6, which rounds
    // to 15.
    EXPECT_EQ(bench.imageHeight, 15);
}

TEST_F(HeldButton, AtItsLimitOnlyPauses)
{
    setBench({276, 100, 120});
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    for (int i = 0; i < 5; ++i) clickPass(objectRightButton);
    EXPECT_EQ(backend.presentCount(), presents);
    EXPECT_EQ(now(), start + 5 * 150);
    EXPECT_EQ(bench.objectX, 276);
}

// ---- hit test ---------------------------------------------------------------------------

// The clickable area of a control is the open rectangle left < x < left + width,
// panelY < y < panelY + 20.
struct Edge {
    const char* name;
    int dx;  // 0 the left edge column, 1 one inside it, -1 one inside the right edge,
             // 2 the right edge column (left + width)
    int y;
};

// Reads the panel table in the bench record, so a frame must have filled it first. A dx other than
// 0, 1 or -1 gives the right edge column, which already lies outside the control.
int edgeX(PanelControl control, int dx)
{
    const PanelButton& b = bench.panel[control];
    switch (dx) {
    case 0: return b.left;
    case 1: return b.left + 1;
    case -1: return b.left + b.width - 1;
    default: return b.left + b.width;
    }
}

const PanelControl allControls[] = {objectLeftButton, objectRightButton, sizeDownButton,
                                    sizeUpButton,     focalLeftButton,   focalRightButton,
                                    endButton,        infoButton,        startPositionButton};

// A state in which every control would act when hit.
constexpr Movable everyControlActs{50, 80, 100};

// The parameter is one edge position, and the test tries it on all nine controls.
class HitTestMiss : public StartedProgram, public ::testing::WithParamInterface<Edge> {};

TEST_P(HitTestMiss, OnTheEdgesOfEveryControlChangesNothingButPauses)
{
    const Edge& edge = GetParam();
    // With this state no limit refuses a control, so an unchanged bench proves that the click
    // missed. For example, the object at 50 is far below its right limit of 400 - 100 - 4 = 296.
    setBench(everyControlActs);
    const int presents = backend.presentCount();
    for (PanelControl control : allControls) {
        SCOPED_TRACE("control " + std::to_string(control));
        const std::uint64_t start = now();
        // The list includes the end and info buttons. A hit on the first would throw ProcessEnded,
        // and a hit on the second would add the card's hold to the time checked below.
        EXPECT_FALSE(passWithMouse(edgeX(control, edge.dx), edge.y, leftButton));
        EXPECT_EQ(movable(), everyControlActs);
        EXPECT_EQ(bench.lastKey, "");
        EXPECT_EQ(now(), start + 150);
    }
    EXPECT_EQ(backend.presentCount(), presents);
}

// The y values are absolute and rest on panelY being 320: row 320 is the upper edge and row 340
// the first one below, both outside the open rectangle.
const Edge missedEdges[] = {
    {"leftColumn", 0, 330},     {"rightColumn", 2, 330}, {"topRowAtLeft", 1, 320},
    {"topRowAtRight", -1, 320}, {"rowBelow", 1, 340},    {"rowBelowAtRight", -1, 340},
};

INSTANTIATE_TEST_SUITE_P(Edges, HitTestMiss, ::testing::ValuesIn(missedEdges),
                         [](const auto& info) { return std::string(info.param.name); });

using HitTest = StartedProgram;

TEST_F(HitTest, HitsTheCornersInsideTheEdges)
{
    // The end and info buttons are left out because neither changes the movable values that this
    // test compares.
    const PanelControl changing[] = {objectLeftButton, objectRightButton, sizeDownButton,
                                     sizeUpButton,     focalLeftButton,   focalRightButton,
                                     startPositionButton};
    for (PanelControl control : changing) {
        // The pairs are the top left and bottom right pixels that still hit, at panelY + 1 and
        // panelY + 19.
        for (auto [dx, y] : {std::pair{1, 321}, std::pair{-1, 339}}) {
            // Set anew for each click, so that one control's effect cannot bring the next one to
            // its limit.
            setBench(everyControlActs);
            passWithMouse(edgeX(control, dx), y, leftButton);
            EXPECT_NE(movable(), everyControlActs) << "control " << control << " at y " << y;
            EXPECT_EQ(bench.lastKey, "1");
        }
    }
}

TEST_F(HitTest, FindsNothingBeforeThePanelTableIsFilled)
{
    // With left and width zero, no x satisfies 0 < x < 0. The rows 1, 10 and 19 do lie between
    // panelY and panelY + 20, so the empty width alone prevents a hit.
    bench.panel = {};
    bench.panelY = 0;
    for (int y : {1, 10, 19}) passWithMouse(1, y, leftButton);
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
}

TEST_F(HitTest, OtherButtonsDoNothingAndDoNotPause)
{
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    // 3, 5 and 7 contain the left button's bit together with others: the mask must equal the left
    // button exactly, not merely include it.
    for (int mask : {2, 3, 4, 5, 6, 7}) {
        for (PanelControl control : allControls) {
            EXPECT_FALSE(passWithMouse(middleX(control), middleY(), mask));
            EXPECT_EQ(bench.lastKey, "");
        }
    }
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
    EXPECT_EQ(backend.presentCount(), presents);
    EXPECT_EQ(now(), start);
}

TEST_F(HitTest, ClickOffThePanelOnlyPauses)
{
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    // The last two points lie within the panel's rows but beside its buttons, so they miss by x
    // alone; the first lies above the panel.
    for (auto [x, y] : {std::pair{100, 100}, std::pair{300, 330}, std::pair{600, 330}}) {
        EXPECT_FALSE(passWithMouse(x, y, leftButton));
    }
    EXPECT_EQ(backend.presentCount(), presents);
    EXPECT_EQ(now(), start + 3 * 150);
}

// ---- redraw token, quitting and the end ------------------------------------------------

using Quitting = StartedProgram;

TEST_F(Quitting, QuitKeysEndTheLoopAfterTheirFrame)
{
    for (const char* quit : {"e", "\xFF" "k"}) {
        const int presents = backend.presentCount();
        backend.typeKey(quit, now());
        backend.setMouse({700, 200, 0, 0, 0}, now());
        // That the call returns is itself part of the check: the quit key's pass draws its frame,
        // and the loop ends after it.
        runInteractionLoop();
        EXPECT_EQ(bench.lastKey, quit);
        EXPECT_GT(backend.presentCount(), presents);
    }
}

TEST_F(Quitting, QuitKeyIsConsumedByAnActingClick)
{
    for (const char* quit : {"e", "\xFF" "k"}) {
        setBench({100, 100, 120});
        backend.typeKey(quit, now());
        // The pass reads the key before it handles the click. The acting click then replaces the
        // quit key with "1", so the test for the end at the close of the pass no longer sees it.
        EXPECT_FALSE(clickPass(objectRightButton));
        EXPECT_EQ(bench.lastKey, "1");
        EXPECT_EQ(bench.objectX, 104);
        // consumed: the next pass does not see it again
        EXPECT_FALSE(passWithMouse(700, 200, noButton));
    }
}

TEST_F(Quitting, QuitKeyWithARefusedClickStillQuits)
{
    for (const char* quit : {"e", "\xFF" "k"}) {
        // At 276 the control is refused and writes no "1", so the quit key stays in lastKey and
        // ends the loop.
        setBench({276, 100, 120});
        backend.typeKey(quit, now());
        EXPECT_TRUE(clickPass(objectRightButton));
    }
}

TEST_F(Quitting, EndeEndsAtOnce_EvenWithKeysWaiting)
{
    backend.typeKey("x", now());
    backend.typeKey("g", now());
    backend.typeKey("e", now());
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    try {
        // The pass takes "x" from the queue before it handles the click, which is why "g" is the
        // next key found below.
        clickPass(endButton);
        FAIL() << "Ende returned";
    } catch (const ProcessEnded& ended) {
        EXPECT_EQ(ended.code, 0);
    }
    EXPECT_EQ(backend.presentCount(), presents);  // no new frame
    EXPECT_EQ(now(), start);                      // no pause
    EXPECT_EQ(readKey(), "g");                    // the rest still waits
}

// ---- waits ended early by a key, the info card -------------------------------------------

using Waits = StartedProgram;

TEST_F(Waits, KeyDuringTheClickPauseEndsItAndIsReadNext)
{
    setBench({276, 100, 120});  // a refused click: the pass only pauses
    const std::uint64_t start = now();
    backend.setMouse({middleX(objectRightButton), middleY(), 0, leftButton, 0}, start);
    // The key arrives 60 ms into the pause. It cuts the pause short but stays in the queue,
    // because this pass has already done its reading; the height therefore changes in the next
    // pass.
    backend.typeKey("g", start + 60);
    runLoopPass();
    EXPECT_LT(now(), start + 150);
    EXPECT_EQ(bench.objectHeight, 100);

    passWithMouse(700, 200, noButton);
    EXPECT_EQ(bench.lastKey, "g");
    EXPECT_EQ(bench.objectHeight, 102);
}

TEST_F(Waits, InfoCardIsHeldThenRemovedByTheNextFrame)
{
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    EXPECT_FALSE(passWithMouse(151, 339, leftButton));  // the info button's corner
    // The card's hold of 5000 ms comes first, then the usual pause of a click pass.
    EXPECT_EQ(now(), start + 5000 + 150);
    // The info button counts as an acting click although it moves nothing; the frame this brings
    // about is what removes the card.
    EXPECT_EQ(bench.lastKey, "1");
    EXPECT_GT(backend.presentCount(), presents);
    // The frame after the card covers the whole display page again.
    auto display = pagePixels(displayPage);
    auto composition = pagePixels(compositionPage);
    EXPECT_TRUE(std::equal(display.begin(), display.end(), composition.begin()));
    EXPECT_EQ(pagePixel(displayPage, 460, 110), 0xFFC8C8C8u);  // inside the card
    // Showing the card must leave drawing directed at the composition page, or the next frame
    // would be built on the wrong one.
    EXPECT_EQ(workPage(), compositionPage);
}

TEST_F(Waits, InfoButtonHeldShowsTheCardAgainAfterEachFrame)
{
    const std::uint64_t start = now();
    const int presents = backend.presentCount();
    // The mouse state is set once and stays in force, so each pass sees a new click and shows the
    // card for its full time.
    backend.setMouse({middleX(infoButton), middleY(), 0, leftButton, 0}, start);
    for (int pass = 0; pass < 2; ++pass) EXPECT_FALSE(runLoopPass());
    EXPECT_EQ(now(), start + 2 * (5000 + 150));
    EXPECT_GE(backend.presentCount(), presents + 2);
}

TEST_F(Waits, KeyDuringTheInfoCardEndsItsHold)
{
    const std::uint64_t start = now();
    backend.setMouse({middleX(infoButton), middleY(), 0, leftButton, 0}, start);
    backend.typeKey("k", start + 1000);
    runLoopPass();
    // The bound leaves room for the 1000 ms until the key and a whole click pause of 150 ms after
    // it.
    EXPECT_LT(now(), start + 1300);
    EXPECT_EQ(bench.lastKey, "1");

    // The key that ended the hold was not used up: this pass reads it and lowers the height from
    // 100 to 99.
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(bench.lastKey, "k");
    EXPECT_EQ(bench.objectHeight, 99);
}

}  // namespace
