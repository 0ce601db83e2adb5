// F1 and "?" show the help card and tell it at once; the card holds the pass until a key or
// its limit, and the same pass's frame removes it; every other key leaves the frames as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/AccessibleModel.h"
#include "furniture/HelpCard.h"
#include "tests/support/HeadlessPicture.h"
#include "tests/app/AppFixture.h"

namespace {

constexpr std::uint32_t cardFrame = 0x000000FF;
constexpr std::uint32_t cardFill = 0x00FFFFAA;

std::vector<std::uint32_t> shown()
{
    const auto pixels = pagePixels(displayPage);
    return {pixels.begin(), pixels.end()};
}

// The window's picture is 0x00RRGGBB: the card's colours have no alpha.
bool cardShown(const std::vector<std::uint32_t>& picture)
{
    const auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y) * 800 + x]; };
    return at(40, 40) == cardFrame && at(45, 45) == cardFill && at(759, 343) == cardFill && at(39, 39) != cardFrame;
}

class HelpKeys : public StartedProgram {};

struct Opener {
    const char* name;
    std::string key;
};
const Opener openers[] = {{"question mark", "?"}, {"F1", "\xFF;"}};

TEST_F(HelpKeys, F1AndTheQuestionMarkShowTheCardAndTellIt)
{
    const std::vector<std::uint32_t> start = shown();
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        const std::uint32_t before = accessibleNotice().serial;
        const std::uint64_t opened = now();
        keyPass(opener.key);
        EXPECT_GE(now() - opened, static_cast<std::uint64_t>(helpCardHoldMs)) << "held";
        EXPECT_EQ(movable(), (Movable{100, 100, 120}));
        EXPECT_EQ(accessibleNotice().serial, before + 1);
        const std::string said = accessibleNotice().text;
        EXPECT_EQ(said.find("Hilfe: Tasten und Maus r, l: den Gegenstand nach rechts"), 0u) << said;
        EXPECT_NE(said.find("e, Ende: das Programm beenden"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos);
        EXPECT_TRUE(shown() == start) << "the frame after the card is the start frame";
    }
}

// The keys beside the two: other function keys, the letter h, the slash under "?".
TEST_F(HelpKeys, NoOtherKeyShowsTheCard)
{
    const std::vector<std::uint32_t> start = shown();
    const std::uint32_t before = accessibleNotice().serial;
    for (const char* key : {"h", "/", "\xFF<", "\xFF:", "\xFF" "D", "\xFF\x85", "\xFF", ";"}) {
        SCOPED_TRACE(key);
        keyPass(key);
        EXPECT_TRUE(shown() == start);
    }
    EXPECT_EQ(accessibleNotice().serial, before);
}

// A key during the hold ends it, and acts in the next pass.
TEST_F(HelpKeys, AKeyEndsTheCardAndActs)
{
    const std::uint64_t start = now();
    backend.typeKey("\xFF;", start);
    backend.typeKey("g", start + 1000);
    passWithMouse(700, 200, noButton);
    EXPECT_GE(now() - start, 1000u);
    EXPECT_LT(now() - start, 1200u);
    EXPECT_EQ(movable(), (Movable{100, 100, 120}));
    passWithMouse(700, 200, noButton);
    EXPECT_EQ(movable(), (Movable{100, 102, 120}));
}

// What the window shows while the card holds, as the real windows must show it.
TEST(HelpPicture, F1AndTheQuestionMarkShowTheCardUntilTheNextKey)
{
    const auto plain = headlessPicture([](HeadlessBackend&) {});
    const auto f1 = headlessPicture([](HeadlessBackend& b) { b.typeKey("\xFF;", 500); });
    const auto question = headlessPicture([](HeadlessBackend& b) { b.typeKey("?", 500); });
    const auto closed = headlessPicture([](HeadlessBackend& b) {
        b.typeKey("\xFF;", 500);
        b.typeKey("x", 2000);
    });
    EXPECT_FALSE(cardShown(plain));
    EXPECT_TRUE(cardShown(f1));
    EXPECT_EQ(describeDifference(question, f1, 800), "equal");
    EXPECT_EQ(describeDifference(closed, plain, 800), "equal");
}

}  // namespace
