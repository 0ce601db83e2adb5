// Dragging the bench's figures, pass by pass: which figure a press takes, the click slop, the
// map from the pointer's way to the values with their steps and limits, no pause while
// dragging, and the frame a drag ends on against the frame of the same values set directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/BenchDrag.h"
#include "records/PageRoles.h"
#include "tests/app/AppFixture.h"

namespace {

// A place in the picture in pixels, with y growing downward, so a tip that moves up has a smaller
// y. SlopCase uses the same type for an offset from the press instead.
struct Point {
    int x;
    int y;
};

// ---- what a press takes ------------------------------------------------------------------

struct TargetCase {
    // The name also becomes part of the test's name. GoogleTest takes just ASCII letters, digits
    // and underscores there, and no name twice within a suite, so a new row needs a fresh name
    // without blanks.
    const char* name;
    Movable bench;
    Point press;
    BenchFigure figure;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name when a
// case fails, where it would otherwise dump the bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// A parameterised suite is bound to one parameter type, so each of the three tables has its own
// class on top of the started program.
class FigureTarget : public StartedProgram, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(FigureTarget, IsTakenWithinItsBox)
{
    const TargetCase& c = GetParam();
    // The boxes follow the figures, so the state has to be in place before figureAt is asked. No
    // loop pass runs here: the lookup is tested apart from any press.
    setBench(c.bench);
    EXPECT_EQ(figureAt(c.press.x, c.press.y), c.figure);
}

// With the lens at 400 the object distance is 400 - 100 = 300 px. The tip lies at 140 - 100 = 40
// and the foci at 400 - 120 and 400 + 120. Tests below also compare against this value to show
// that nothing changed.
constexpr Movable startBench{100, 100, 120};  // tip (100, 40), F at 280, F' at 520, axis 140

// Rows come in pairs on either side of an edge, so moving a box by one pixel fails a row. For the
// object at 100 the columns 88 to 112 count, which is 12 px to each side; the front focus at 280
// likewise starts at 268. Where boxes overlap, the tip goes before the object and the object
// before a focus: at object 270 and focus 280, a press at 275 lies in both and takes the object.
const TargetCase targetCases[] = {
    {"tip", startBench, {100, 40}, BenchFigure::objectTip},
    {"tipBoxTop", startBench, {100, 22}, BenchFigure::objectTip},
    {"aboveTipBox", startBench, {100, 21}, BenchFigure::none},
    {"tipBeforeCrownWhereTheyOverlap", startBench, {100, 46}, BenchFigure::objectTip},
    {"crownBelowTipBox", startBench, {100, 47}, BenchFigure::object},
    {"trunk", startBench, {100, 130}, BenchFigure::object},
    {"objectBoxLeftEdge", startBench, {88, 130}, BenchFigure::object},
    {"leftOfObjectBox", startBench, {87, 130}, BenchFigure::none},
    {"objectBoxRightEdge", startBench, {112, 130}, BenchFigure::object},
    {"footBelowAxis", startBench, {100, 164}, BenchFigure::object},
    {"belowFoot", startBench, {100, 165}, BenchFigure::none},
    {"tallObjectIsWiderThanTheMinimum", {100, 200, 120}, {119, 130}, BenchFigure::object},
    {"flatObjectTipOnTheAxis", {100, 0, 120}, {100, 140}, BenchFigure::objectTip},
    {"flatObjectByItsFoot", {100, 0, 120}, {100, 150}, BenchFigure::object},
    {"frontFocusTick", startBench, {280, 140}, BenchFigure::frontFocus},
    {"frontFocusLetter", startBench, {281, 160}, BenchFigure::frontFocus},
    {"frontFocusBoxLeftEdge", startBench, {268, 140}, BenchFigure::frontFocus},
    {"leftOfFrontFocus", startBench, {267, 140}, BenchFigure::none},
    {"rearFocusTick", startBench, {520, 140}, BenchFigure::rearFocus},
    {"rearFocusLetter", startBench, {516, 125}, BenchFigure::rearFocus},
    {"rightOfRearFocus", startBench, {533, 140}, BenchFigure::none},
    {"objectBeforeFocusWhereTheyOverlap", {270, 100, 120}, {275, 140}, BenchFigure::object},
    {"lens", startBench, {400, 140}, BenchFigure::none},
    {"panel", startBench, {209, 330}, BenchFigure::none},
};

INSTANTIATE_TEST_SUITE_P(Presses, FigureTarget, ::testing::ValuesIn(targetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FigureTargetSize, IsAtLeastAFingersWidth) { EXPECT_GE(figureTargetPx, 24); }

// ---- the way of a drag -------------------------------------------------------------------

struct DragCase {
    // Names the test as in TargetCase, so it must be unique in its table and free of blanks.
    const char* name;
    Movable before;
    Point press;
    // Must hold at least one point, because the release is sent at way.back().
    std::vector<Point> way;  // held at each point, one pass each, then released at the last
    Movable after;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class Drag : public StartedProgram, public ::testing::WithParamInterface<DragCase> {};

// The press pass comes first and fixes the starting point and values; each held pass then sets the
// figure from there. The release repeats the last point, so it adds no way of its own, and
// afterwards no drag may be left active.
TEST_P(Drag, SetsItsFigureInStepsWithinTheLimits)
{
    const DragCase& c = GetParam();
    setBench(c.before);
    passWithMouse(c.press.x, c.press.y, leftButton);
    for (Point p : c.way) heldPass(p.x, p.y);
    passWithMouse(c.way.back().x, c.way.back().y, noButton);
    EXPECT_EQ(movable(), c.after);
    EXPECT_FALSE(benchDragActive());
}

// Values follow from the whole way since the press, not from the pass before. Object and focal
// length move in steps of 2 px, cut toward the press: 100 to 141 is 41 px, counted as 40, and 100
// to 59 is -41, counted as -40. The height moves in single pixels, so 7 px up gives 107. Limits
// come last: at f 120 the object stops at 400 - 122 = 278. A pointer that went to 390 and returns
// to 200 gives 200, because the excess is not remembered.
const DragCase dragCases[] = {
    {"objectRight", startBench, {100, 120}, {{140, 120}}, {140, 100, 120}},
    {"objectOddWayStepsTowardThePress", startBench, {100, 120}, {{141, 120}}, {140, 100, 120}},
    {"objectOddWayLeft", startBench, {100, 120}, {{59, 120}}, {60, 100, 120}},
    {"objectIgnoresTheVerticalWay", startBench, {100, 120}, {{120, 60}}, {120, 100, 120}},
    {"objectHoldsTwoPastTheFocus", startBench, {100, 120}, {{390, 120}}, {278, 100, 120}},
    {"objectPastTheLimitAndBack", startBench, {100, 120}, {{390, 120}, {200, 120}}, {200, 100, 120}},
    {"objectAtTheRightmostPlace", {300, 100, 66}, {300, 120}, {{390, 120}}, {332, 100, 66}},
    {"objectAtTheLeftmostPlace", {-530, 100, 120}, {-530, 120}, {{-700, 120}}, {-542, 100, 120}},
    {"tipUp", startBench, {100, 40}, {{100, 10}}, {100, 130, 120}},
    {"tipUpByAnOddWay", startBench, {100, 40}, {{100, 33}}, {100, 107, 120}},
    {"tipDownToTheAxisAndBeyond", startBench, {100, 40}, {{100, 300}}, {100, 0, 120}},
    {"tipUpToTheTallest", startBench, {100, 40}, {{100, -400}}, {100, 201, 120}},
    {"tipIgnoresTheSidewaysWay", startBench, {100, 40}, {{160, 30}}, {100, 110, 120}},
    {"frontFocusAway", startBench, {280, 140}, {{260, 140}}, {100, 100, 140}},
    {"frontFocusOddWay", startBench, {280, 140}, {{271, 140}}, {100, 100, 128}},
    {"rearFocusAway", startBench, {520, 140}, {{540, 140}}, {100, 100, 140}},
    {"rearFocusTowardTheLens", startBench, {520, 140}, {{500, 150}}, {100, 100, 100}},
    {"focusShortestAndBack", startBench, {520, 140}, {{300, 140}, {540, 140}}, {100, 100, 140}},
    {"focusShortest", startBench, {280, 140}, {{400, 140}}, {100, 100, 66}},
    {"focusLongest", startBench, {280, 140}, {{0, 140}}, {100, 100, 180}},
    {"focusStopsTwoShortOfTheObject", {250, 100, 120}, {520, 140}, {{600, 140}}, {250, 100, 148}},
};

INSTANTIATE_TEST_SUITE_P(Ways, Drag, ::testing::ValuesIn(dragCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- click or drag: the slop ---------------------------------------------------------------

struct SlopCase {
    // The row's name in the test list, under the same limits as in the tables above.
    const char* name;
    // Offset of the single held pass from the press at (100, 120), not a place in the picture.
    Point way;
    bool drags;
};

void PrintTo(const SlopCase& c, std::ostream* os) { *os << c.name; }

class Slop : public StartedProgram, public ::testing::WithParamInterface<SlopCase> {};

// A press on the object that moves no farther than the slop is a click: the held passes pause
// as every click pass does and nothing changes; one step farther is a drag without pauses.
TEST_P(Slop, DecidesBetweenClickAndDrag)
{
    const SlopCase& c = GetParam();
    // This point is on the object but below the tip's box, which ends at y 46 for this bench, so
    // the drag can change objectX alone.
    passWithMouse(100, 120, leftButton);
    // Both readings are taken after the press pass, which has its own pause, so that the checks
    // below measure just what follows it.
    const std::uint64_t afterPress = now();
    const int presents = backend.presentCount();
    heldPass(100 + c.way.x, 120 + c.way.y);
    EXPECT_EQ(benchDragActive(), c.drags);
    // The clock is the backend's, so the pause can be compared exactly: a held pass within the
    // slop adds one clickPauseMs, a dragging one adds nothing.
    EXPECT_EQ(now(), afterPress + (c.drags ? 0 : clickPauseMs));
    passWithMouse(100 + c.way.x, 120 + c.way.y, noButton);
    // Integer division cuts toward zero, which gives the 2 px step: a way of 5 becomes 4 and the
    // object ends at 104, a way of 3 becomes 2 and it ends at 102. The slop is not subtracted from
    // the way.
    EXPECT_EQ(movable(), (Movable{c.drags ? 100 + c.way.x / 2 * 2 : 100, 100, 120}));
    // A drag alone draws nothing; a frame needs a changed value. Five pixels straight up is a
    // drag, but the object ignores the vertical way, so no frame follows.
    EXPECT_EQ(backend.presentCount() > presents, c.drags && c.way.x / 2 != 0);
}

// The rows fit a straight-line distance of 4 px: (2, 3) has the square 13, within 16, and (3, 3)
// has 18, beyond it. Adding the two ways would not fit, since (5, 0) and (2, 3) both sum to 5 and
// yet differ.
const SlopCase slopCases[] = {
    {"stillIsAClick", {0, 0}, false},
    {"fourAcrossIsAClick", {4, 0}, false},
    {"fiveAcrossDrags", {5, 0}, true},
    {"twoAndThreeIsAClick", {2, 3}, false},
    {"threeAndThreeDrags", {3, 3}, true},
    {"fourUpIsAClick", {0, -4}, false},
    {"fiveUpDragsAndLeavesTheObjectWhereItStands", {0, -5}, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, Slop, ::testing::ValuesIn(slopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- passes of a drag ------------------------------------------------------------------------

using DragPasses = StartedProgram;

TEST_F(DragPasses, PressOnAFigureIsAClickPassAndADragNeverPauses)
{
    const std::uint64_t start = now();
    passWithMouse(100, 120, leftButton);
    EXPECT_EQ(now(), start + clickPauseMs) << "the press cannot tell a click from a drag yet";
    EXPECT_EQ(movable(), startBench);
    // Each move is 10 px, an even amount, so every pass changes the value and owes exactly one
    // frame.
    for (int x = 110; x <= 150; x += 10) {
        const int presents = backend.presentCount();
        heldPass(x, 120);
        EXPECT_EQ(bench.objectX, x);
        EXPECT_EQ(backend.presentCount(), presents + 1) << "one frame per move";
    }
    const std::uint64_t dragging = now();
    const int presents = backend.presentCount();
    heldPass(150, 120);
    EXPECT_EQ(now(), dragging) << "held still while dragging: no pause";
    EXPECT_EQ(backend.presentCount(), presents) << "and no frame";
    passWithMouse(150, 120, noButton);
    EXPECT_FALSE(benchDragActive());
}

TEST_F(DragPasses, ReleaseCountsWhereItCameUpAlsoWithNoPollOfTheWayThere)
{
    passWithMouse(100, 40, leftButton);
    // No held pass lies between press and release. The release itself has to apply the 30 px up,
    // from height 100 to 130, and then end the drag.
    passWithMouse(100, 10, noButton);
    EXPECT_EQ(bench.objectHeight, 130);
    EXPECT_FALSE(benchDragActive());
}

TEST_F(DragPasses, ClickOnAFigureStillChangesNothingAndPauses)
{
    const int presents = backend.presentCount();
    const std::uint64_t start = now();
    passWithMouse(280, 140, leftButton);
    for (int i = 0; i < 2; ++i) heldPass(280, 140);
    passWithMouse(280, 140, noButton);
    // The press and the two held passes pause once each; the release pass adds none.
    EXPECT_EQ(now(), start + 3 * clickPauseMs);
    EXPECT_EQ(movable(), startBench);
    EXPECT_EQ(backend.presentCount(), presents);
}

TEST_F(DragPasses, AnotherButtonOrLeavingThePictureLetsGoWhereTheFigureStands)
{
    // The first ending adds a second button to the left one, the second reports -1 for place and
    // buttons alike, as when the pointer is off the picture.
    for (int ending : {leftButton | 2, -1}) {
        setBench(startBench);
        passWithMouse(100, 120, leftButton);
        heldPass(130, 120);
        // The pointer is at 160 or at -1 in this pass, but the object must keep the 130 of the
        // last held pass.
        passWithMouse(ending < 0 ? -1 : 160, ending < 0 ? -1 : 120, ending);
        EXPECT_FALSE(benchDragActive());
        // With the object at 130, a press at 170 is outside its box and takes no figure. If the
        // earlier drag were still in hand, the next held pass would move the object.
        passWithMouse(170, 120, leftButton);
        heldPass(190, 120);
        EXPECT_EQ(bench.objectX, 130) << "the next press is one of its own";
        passWithMouse(170, 120, noButton);
    }
}

TEST_F(DragPasses, ANewPressLetsGoOfThePressInHand)
{
    passWithMouse(100, 120, leftButton);
    heldPass(130, 120);
    // The figure in hand must not follow the pointer to 280: the pass starts a new press there and
    // leaves the object at 130.
    passWithMouse(280, 140, leftButton);  // released and pressed again between two polls
    EXPECT_EQ(bench.objectX, 130);
    heldPass(260, 140);
    EXPECT_EQ(movable(), (Movable{130, 100, 140})) << "the new press took F";
}

TEST_F(DragPasses, PressOnThePanelIsNoDrag)
{
    setBench({200, 100, 120});
    passWithMouse(middleX(objectRightButton), middleY(), leftButton);
    heldPass(100, 120);
    heldPass(140, 120);
    EXPECT_FALSE(benchDragActive()) << "a held button that slides onto a figure takes nothing";
    // The press on the button adds its 4 px once, 200 to 204; the held passes away from it add
    // nothing.
    EXPECT_EQ(bench.objectX, 204) << "only the pass over the button acted";
}

// The frame a drag ends on is the frame of the same values, pixel for pixel.
TEST_F(DragPasses, EndsOnTheFrameOfItsValues)
{
    struct Way {
        Point press, to;
    };
    // Odd ways on purpose, so that the steps take part: 77 px across gives objectX 176, 31 px up
    // gives height 131, and 27 px away from the lens gives f 146.
    for (Way way : {Way{{100, 120}, {177, 125}}, Way{{100, 40}, {103, 9}}, Way{{280, 140}, {253, 141}}}) {
        setBench(startBench);
        passWithMouse(way.press.x, way.press.y, leftButton);
        heldPass(way.to.x, way.to.y);
        passWithMouse(way.to.x, way.to.y, noButton);
        const Movable dragged = movable();
        // If the drag had changed nothing, comparing the frames would prove nothing, so the test
        // stops here.
        ASSERT_NE(dragged, startBench);
        const auto shown = pagePixels(displayPage);
        // Kept in a vector of its own, because the setBench calls below compose new frames.
        const std::vector<std::uint32_t> afterDrag(shown.begin(), shown.end());
        // Going back to the start first makes the second call draw a real change, instead of
        // repeating the frame already shown.
        setBench(startBench);
        setBench(dragged);
        const auto direct = pagePixels(displayPage);
        EXPECT_TRUE(std::equal(afterDrag.begin(), afterDrag.end(), direct.begin(), direct.end()));
    }
}

}  // namespace
