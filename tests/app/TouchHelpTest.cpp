// Touch help: a finger or pen press near a panel button, on no control, means the nearest
// control within 12 pixels; a press equally near two means none; the mouse keeps the exact edges.
#include <gtest/gtest.h>

#include <string>

#include "app/PanelHit.h"
#include "tests/app/AppFixture.h"

namespace {

constexpr PanelControl none = panelControlCount;

struct Press {
    const char* name;
    PointerKind kind;
    int x, y;
    PanelControl meant;
};

// The clickable areas (panelY 320): info 151..165, object "<-" 175..193, "->" 200..218,
// size down 225..241, Startposition 401..514, Ende 741..789; rows 321..339.
const Press presses[] = {
    {"insideMeansItsControl", PointerKind::touch, 210, 330, objectRightButton},
    {"gapNearerLeft", PointerKind::touch, 196, 330, objectLeftButton},
    {"gapNearerRight", PointerKind::touch, 197, 330, objectRightButton},
    {"mouseInTheGap", PointerKind::mouse, 197, 330, none},
    {"mouseOnTheEdge", PointerKind::mouse, 199, 330, none},
    {"penInTheGap", PointerKind::pen, 196, 330, objectLeftButton},
    {"equallyNearTwo", PointerKind::touch, 170, 330, none},
    {"twelveBelow", PointerKind::touch, 205, 351, objectRightButton},
    {"thirteenBelow", PointerKind::touch, 205, 352, none},
    {"twelveAbove", PointerKind::touch, 205, 309, objectRightButton},
    {"twelveRightOfStart", PointerKind::touch, 526, 330, startPositionButton},
    {"thirteenRightOfStart", PointerKind::touch, 527, 330, none},
    {"diagonalWithinReach", PointerKind::touch, 797, 347, endButton},
    {"diagonalBeyondReach", PointerKind::touch, 798, 348, none},
    {"belowSizeDownNotBesideObject", PointerKind::touch, 230, 349, sizeDownButton},
    {"farAway", PointerKind::touch, 100, 100, none},
};

class TouchHelp : public StartedProgram, public ::testing::WithParamInterface<Press> {};

TEST_P(TouchHelp, MeansTheNearestControlWithinReach)
{
    const Press& press = GetParam();
    bench.mouseX = press.x;
    bench.mouseY = press.y;
    EXPECT_EQ(controlMeantBy(press.kind), press.meant);
}

INSTANTIATE_TEST_SUITE_P(Presses, TouchHelp, ::testing::ValuesIn(presses),
                         [](const auto& info) { return std::string(info.param.name); });

using TouchPass = StartedProgram;

// Through the loop: a tap beside "->" moves the object like a click on it; the same press by
// the mouse, and a tap equally near two controls, only pause.
TEST_F(TouchPass, TapBesideAButtonActsOnceLikeAClick)
{
    const Movable start = movable();
    backend.setMouse({197, 330, 0, leftButton, 0, PointerKind::touch}, now());
    backend.setMouse({197, 330, 0, noButton, 0, PointerKind::touch}, now());
    EXPECT_FALSE(runLoopPass());
    EXPECT_EQ(movable(), (Movable{start.objectX + 4, start.objectHeight, start.focalLength}));
    EXPECT_EQ(bench.lastKey, "1");
    EXPECT_FALSE(runLoopPass());
    EXPECT_EQ(movable().objectX, start.objectX + 4);

    for (PointerKind kind : {PointerKind::mouse, PointerKind::touch}) {
        const int x = kind == PointerKind::mouse ? 197 : 170;
        backend.setMouse({x, 330, 0, leftButton, 0, kind}, now());
        const std::uint64_t before = now();
        EXPECT_FALSE(runLoopPass());
        EXPECT_EQ(movable().objectX, start.objectX + 4);
        EXPECT_EQ(bench.lastKey, "");
        EXPECT_EQ(now(), before + 150);
    }
}

}  // namespace
