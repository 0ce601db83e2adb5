// The magnifier mode through the interaction loop: its key, the limits it lifts for the buttons,
// the key r, drags and screen readers, the frames it leaves as they were, and leaving it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/BenchDrag.h"
#include "app/Frame.h"
#include "app/Notices.h"
#include "app/SceneWords.h"
#include "tests/app/AppFixture.h"
#include "texts/Language.h"

namespace {

class MagnifierMode : public StartedProgram {
protected:
    std::vector<std::uint32_t> shown()
    {
        const auto pixels = pagePixels(displayPage);
        return {pixels.begin(), pixels.end()};
    }
    // Holds the button until it stops acting; the passes it took.
    int holdUntilRefused(PanelControl control)
    {
        int acted = 0;
        for (Movable before = movable(); acted < 400; ++acted, before = movable()) {
            clickPass(control);
            if (movable() == before) break;
        }
        return acted;
    }
};

TEST_F(MagnifierMode, TheKeyMTurnsItOnAndOffAndTheStartFrameStaysTheSame)
{
    const std::vector<std::uint32_t> start = shown();
    EXPECT_FALSE(magnifierChosen()) << "off unless chosen";
    keyPass("m");
    EXPECT_TRUE(magnifierChosen());
    EXPECT_TRUE(shown() == start) << "outside F the mode draws every pixel as before";
    keyPass("M");
    EXPECT_TRUE(magnifierChosen()) << "the key is the small letter";
    keyPass("m");
    EXPECT_FALSE(magnifierChosen());
    EXPECT_TRUE(shown() == start);
}

// The object's button stops where g = f + 4 by default, 4 px from the lens in the mode; the key
// r then takes it to 2 px.
TEST_F(MagnifierMode, TheObjectButtonAndTheKeyRGoOnToTwoPixelsFromTheLens)
{
    holdUntilRefused(objectRightButton);
    EXPECT_EQ(bench.objectX, 276);
    chooseMagnifier(true);
    holdUntilRefused(objectRightButton);
    EXPECT_EQ(bench.objectX, 396);
    keyPass("r");
    EXPECT_EQ(bench.objectX, 398) << "b < 0: r moves on";
    const std::uint32_t told = lastNotice().serial;
    keyPass("r");
    EXPECT_EQ(bench.objectX, 398) << "not to the lens";
    EXPECT_EQ(lastNotice().serial, told + 1);
    EXPECT_EQ(lastNotice().text, "Der Gegenstand kann nicht n\xC3\xA4her an die Linse.") << "not the rule of three focal lengths";
    EXPECT_EQ(bench.lensX - bench.objectX, 2);
    EXPECT_LT(bench.imageDistance, 0.0f);
}

// Between F and three focal lengths r refuses in the mode as it does without it.
TEST_F(MagnifierMode, TheKeyRKeepsItsRuleOutsideF)
{
    chooseMagnifier(true);
    setBench({200, 100, 120});  // g 200, b 300
    keyPass("r");
    EXPECT_EQ(bench.objectX, 200);
    setBench({280, 100, 120});  // in F: no image
    keyPass("r");
    EXPECT_EQ(bench.objectX, 280);
}

// The focal length's button is bound by the object distance only outside the mode.
TEST_F(MagnifierMode, TheFocalButtonPassesTheObjectOnlyInTheMode)
{
    setBench({276, 100, 120});
    clickPass(focalRightButton);
    EXPECT_EQ(bench.focalLength, 120);
    chooseMagnifier(true);
    EXPECT_EQ(holdUntilRefused(focalRightButton), 30);
    EXPECT_EQ(bench.focalLength, 180);
    EXPECT_LT(bench.imageDistance, 0.0f) << "g 124 < f 180";
}

// Leaving the mode puts an object inside or at F at the nearest position the default limits
// allow, lensX - focalLength - 2, and leaves any other where it stands.
TEST_F(MagnifierMode, LeavingItPutsTheObjectBackOutsideF)
{
    struct LeaveCase {
        Movable in;
        int objectX;
    };
    const LeaveCase cases[] = {
        {{398, 100, 120}, 278}, {{340, 100, 120}, 278}, {{280, 100, 120}, 278}, {{278, 100, 120}, 278},
        {{276, 100, 120}, 276}, {{300, 100, 180}, 218}, {{100, 100, 120}, 100}, {{-542, 50, 66}, -542},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        chooseMagnifier(true);
        setBench(c.in);
        keyPass("m");
        EXPECT_FALSE(magnifierChosen());
        EXPECT_EQ(movable(), (Movable{c.objectX, c.in.objectHeight, c.in.focalLength}));
        EXPECT_GT(bench.imageDistance, static_cast<float>(bench.focalLength)) << "the frame shows a real image";
        const std::vector<std::uint32_t> left = shown();
        chooseMagnifier(false);
        setBench(movable());
        EXPECT_TRUE(shown() == left) << "the same frame as without the mode";
    }
}

// A drag of the object stops 2 px from F by default and 2 px from the lens in the mode; what a
// screen reader may set follows the same limits.
TEST_F(MagnifierMode, DragsAndScreenReadersReachInsideF)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "magnifier" : "default");
        chooseMagnifier(on);
        setBench({100, 100, 120});
        passWithMouse(100, 150, leftButton);
        heldPass(300, 150);
        heldPass(500, 150);
        passWithMouse(500, 150, noButton);
        EXPECT_EQ(bench.objectX, on ? 398 : 278);
        const BenchRangeSpan distance = benchRangeSpan(BenchRange::objectDistance);
        EXPECT_EQ(distance.lowest, on ? 2 : 122);
        EXPECT_EQ(benchRangeSpan(BenchRange::focalLength).highest, on ? 180 : 120);
        setBenchRange(BenchRange::objectDistance, 60);
        EXPECT_EQ(bench.objectX, on ? 340 : 278);
        chooseMagnifier(false);
    }
}

// The scene in words tells the kind of image, and says so when it changes.
TEST_F(MagnifierMode, TheSceneInWordsSaysVirtualUprightEnlarged)
{
    chooseMagnifier(true);
    setBench({340, 100, 120});
    const std::string text = sceneText();
    EXPECT_NE(text.find("Das Bild ist virtuell, aufrecht und um 25 mm gr\xC3\xB6\xC3\x9F" "er als der Gegenstand: B 50 mm."),
              std::string::npos) << text;
    EXPECT_NE(text.find("Das Bild steht 30 mm links von der Linse"), std::string::npos) << text;
    EXPECT_NE(text.find("50 mm \xC3\xBC" "ber ihr"), std::string::npos) << "the focal ray above the axis: " << text;
    const SceneFacts virtualFacts = sceneFacts();
    setBench({280, 100, 120});
    EXPECT_NE(sceneText().find("genau im Brennpunkt F"), std::string::npos) << sceneText();
    EXPECT_NE(sceneText().find("Es entsteht kein Bild."), std::string::npos);
    const SceneFacts noneFacts = sceneFacts();
    setBench({100, 100, 120});
    const SceneFacts realFacts = sceneFacts();
    // The focal ray, 200 px above the axis, passes the lens's rim: its news follows.
    EXPECT_EQ(sceneNews(realFacts, virtualFacts),
              "Der Gegenstand steht jetzt innerhalb der Brennweite: Das Bild ist virtuell, aufrecht und vergr\xC3\xB6\xC3\x9F"
              "ert. Der Brennpunktstrahl ist jetzt hinter der Linse strichpunktiert: Er trifft die Linsenebene "
              "au\xC3\x9F" "erhalb der Linse.");
    EXPECT_EQ(sceneNews(virtualFacts, noneFacts), "Der Gegenstand steht jetzt im Brennpunkt F: Es entsteht kein Bild.");
    EXPECT_EQ(sceneNews(noneFacts, realFacts), "Das Bild ist jetzt wieder reell und umgekehrt.");
}

// In every language the scenes with the object in F and inside it fill every blank.
TEST_F(MagnifierMode, EveryLanguageFillsTheScenesInsideF)
{
    chooseMagnifier(true);
    for (const LanguageFacts& facts : languages) {
        SCOPED_TRACE(facts.code);
        chooseLanguage(facts.language);
        for (Movable m : {Movable{340, 100, 120}, Movable{280, 100, 120}, Movable{398, 201, 180}}) {
            setBench(m);
            const std::string text = sceneText();
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
            EXPECT_GT(text.size(), 100u);
        }
    }
    chooseLanguage(Language::de);
}

}  // namespace
