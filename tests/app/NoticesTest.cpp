// What is said at once: the info card as it opens and why a press changed nothing, every time,
// the same refusal a second time too, but a held key or button once.
#include <gtest/gtest.h>

#include <string>

#include "app/AccessibleModel.h"
#include "app/KeyboardRoute.h"
#include "furniture/PanelFocus.h"
#include "tests/app/AppFixture.h"

namespace {

class Notices : public StartedProgram {
protected:
    // The notices told since the last call.
    int told()
    {
        const std::uint32_t serial = accessibleNotice().serial;
        const int count = static_cast<int>(serial - seen);
        seen = serial;
        return count;
    }
    std::uint32_t seen = 0;
};

struct KeyRefusal {
    Movable bench;
    const char* key;
    const char* said;
};

// Each key at its limit: "r" before the object stands three focal lengths away (the start),
// "l" at the leftmost place, "g" at 200 px, "k" at 0.
const KeyRefusal keyRefusals[] = {
    {{100, 100, 120}, "r",
     "Die Taste r schiebt den Gegenstand nur n\u00e4her an die Linse, solange die Gegenstandsweite gr\u00f6\u00dfer "
     "als die dreifache Brennweite ist."},
    {{-542, 100, 120}, "l", "Der Gegenstand kann nicht weiter nach links."},
    {{100, 200, 120}, "g", "Der Gegenstand kann nicht gr\u00f6\u00dfer werden."},
    {{100, 0, 120}, "k", "Der Gegenstand kann nicht kleiner werden."},
};

TEST_F(Notices, AKeyAtItsLimitSaysWhyEachTimeButItsAutoRepeatNot)
{
    EXPECT_EQ(accessibleNotice().serial, 0u) << "nothing told at start";
    for (const KeyRefusal& c : keyRefusals) {
        SCOPED_TRACE(c.key);
        setBench(c.bench);
        told();
        keyPass(c.key);
        EXPECT_EQ(told(), 1);
        EXPECT_EQ(accessibleNotice().text, c.said);
        EXPECT_EQ(movable(), c.bench) << "refused";
        keyPass(c.key);  // the same refusal again
        EXPECT_EQ(told(), 1);
        backend.typeRepeat(c.key, now());
        passWithMouse(700, 200, noButton);
        EXPECT_EQ(told(), 0) << "a held key's repeat";
    }
}

// "r" one step before its limit acts and tells nothing.
TEST_F(Notices, AKeyThatActsTellsNothing)
{
    setBench({-542, 100, 120});
    told();
    keyPass("r");
    EXPECT_EQ(bench.objectX, -540);
    EXPECT_EQ(told(), 0);
}

// A held button at its limit says so once; pressed anew, again.
TEST_F(Notices, AHeldButtonAtItsLimitSaysWhyOnceAndEachNewPressAgain)
{
    setBench({100, 140, 120});
    told();
    for (int pass = 0; pass < 3; ++pass) clickPass(sizeUpButton);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(accessibleNotice().text, "Der Gegenstand kann nicht gr\u00f6\u00dfer werden.");
    passWithMouse(middleX(sizeUpButton), middleY(), noButton);
    clickPass(sizeUpButton);
    EXPECT_EQ(told(), 1);
    // Straight from one control at its limit to another.
    setBench({100, 28, 120});
    told();
    clickPass(sizeUpButton);
    EXPECT_EQ(told(), 0) << "it acts";
    setBench({100, 28, 120});
    clickPass(sizeDownButton);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(accessibleNotice().text, "Der Gegenstand kann nicht kleiner werden.");
}

// The keyboard's press and a press from outside say a refusal as a click does.
TEST_F(Notices, TheKeyboardsPressAndAPressFromOutsideSayWhyToo)
{
    setBench({100, 100, 66});
    told();
    backend.typeKey(focusKeyOf(focalLeftButton), now());
    passWithMouse(700, 200, noButton);
    backend.typeKey(std::string(enterKey), now());
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(accessibleNotice().text, "Die Brennweite kann nicht kleiner werden.");
    for (const AccessibleKey& key : accessibleKeys(AccessibleAction::press, focalLeftButton))
        backend.typeKey(key.key, now());
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(told(), 1);
}

// Startposition always acts; at the start it changes nothing and says so, each press, a held
// one once. Away from the start it tells nothing.
TEST_F(Notices, StartpositionAtTheStartSaysThatTheObjectIsThere)
{
    told();
    clickPass(startPositionButton);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(accessibleNotice().text.find("Der Gegenstand steht schon in der Startposition. Gegenstandsweite g 75 mm"), 0u)
        << accessibleNotice().text;
    clickPass(startPositionButton);  // held
    EXPECT_EQ(told(), 0) << "a held press";
    passWithMouse(middleX(startPositionButton), middleY(), noButton);
    clickPass(startPositionButton);
    EXPECT_EQ(told(), 1) << "a new press";
    passWithMouse(middleX(startPositionButton), middleY(), noButton);
    setBench({104, 100, 120});
    told();
    clickPass(startPositionButton);
    EXPECT_EQ(told(), 0) << "it moved the object back";
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
}

TEST_F(Notices, InfoTellsTheCardAsItOpens)
{
    told();
    clickPass(infoButton);
    EXPECT_EQ(told(), 1);
    const std::string card = accessibleNotice().text;
    EXPECT_EQ(card.find("Abbildung mit Sammellinsen Die Simulation zeigt"), 0u) << card;
    EXPECT_EQ(card.find('\n'), std::string::npos);
}

}  // namespace

namespace {

// "Startposition" with the object already there moves nothing, so no change would be said:
// it tells the five values at once, once for a held button; moved back, the settled values
// say it (nothing at once).
TEST_F(Notices, StartpositionAtTheStartTellsTheValuesOnceAHeldButtonToo)
{
    told();
    for (int pass = 0; pass < 3; ++pass) clickPass(startPositionButton);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(accessibleNotice().text,
              "Der Gegenstand steht schon in der Startposition. Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgr\u00f6\u00dfe G 25 mm, "
              "Bildgr\u00f6\u00dfe B 16,8 mm, Brennweite f 30 mm");
    passWithMouse(middleX(startPositionButton), middleY(), noButton);
    setBench({96, 100, 120});
    clickPass(startPositionButton);
    EXPECT_EQ(told(), 0) << "it moved the object back";
    EXPECT_EQ(bench.objectX, 100);
    backend.typeKey(focusKeyOf(startPositionButton), now());
    passWithMouse(700, 200, noButton);
    backend.typeKey(std::string(enterKey), now());
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(told(), 1) << "the keyboard's press";
}

}  // namespace
