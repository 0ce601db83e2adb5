// The scene in words: from the values the picture is drawn from, what a pupil who cannot see
// it hears: where everything stands, how the image compares with the object, the rays, and
// the focal ray's style exactly where the picture changes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AccessibleModel.h"
#include "app/SceneWords.h"
#include "bench/ImageAndRays.h"
#include "surface/Surface.h"
#include "tests/app/AppFixture.h"
#include "texts/Language.h"
#include "texts/Phrases.h"

namespace {

using Scene = StartedProgram;

// Lens at 400 px, axis 140, lens 150 px high: the start.
const std::string startScene =
    "Die Linse steht 100 mm vom linken Rand der optischen Bank. Der Gegenstand, 25 mm hoch, steht "
    "75 mm links von ihr, der Brennpunkt F 30 mm links und der Brennpunkt F' 30 mm rechts von ihr. "
    "Das Bild steht 50 mm rechts von der Linse. "
    "Das Bild ist reell, umgekehrt und um 8,2 mm kleiner als der Gegenstand: B 16,8 mm. "
    "Drei Strahlen gehen von der Spitze des Gegenstands aus. Der Mittelpunktstrahl geht durch die "
    "Mitte der Linse und l\u00e4uft geradeaus weiter. Der Brennpunktstrahl geht durch F und l\u00e4uft "
    "hinter der Linse parallel zur optischen Achse, 16,7 mm unter ihr. Der dritte Strahl trifft die "
    "Linse 6,75 mm \u00fcber der Achse und wird zur Spitze des Bildes hin gebrochen. Alle drei "
    "treffen sich in der Spitze des Bildes. "
    "Der Brennpunktstrahl trifft die Linse innerhalb ihres Randes, der 18,8 mm unter der Achse "
    "liegt: Er ist durchgehend gezeichnet.";

TEST_F(Scene, SaysTheStartPositionWhole)
{
    EXPECT_EQ(sceneText(), startScene);
    EXPECT_EQ(accessibleText(AccessibleText::scene), startScene + "\n");
    EXPECT_EQ(accessibleTextName(AccessibleText::scene), "Bildbeschreibung");
}

struct Case {
    Movable bench;
    ImageSize size;
    bool dashed;
    const char* image;  // the sentence about the image
    const char* focal;  // the focal ray's depth, as said
};

// Around the two boundaries: the focal ray meets the lens plane at its rim (h = 75 px at
// X 120: dash-dotted; 73.2 px at X 116: solid), and B = G (g = 2f at X 160, one step either
// side B is 98 and 102 px).
constexpr Case cases[] = {
    {{116, 100, 120}, ImageSize::smaller, false, "um 6,8 mm kleiner als der Gegenstand: B 18,2 mm.", "18,3 mm"},
    {{120, 100, 120}, ImageSize::smaller, true, "um 6,2 mm kleiner als der Gegenstand: B 18,8 mm.", "18,8 mm"},
    {{158, 100, 120}, ImageSize::smaller, true, "um 0,5 mm kleiner als der Gegenstand: B 24,5 mm.", "24,6 mm"},
    {{160, 100, 120}, ImageSize::same, true, "genau so gro\u00df wie der Gegenstand: B 25 mm.", "25 mm"},
    {{162, 100, 120}, ImageSize::larger, true, "um 0,5 mm gr\u00f6\u00dfer als der Gegenstand: B 25,5 mm.", "25,4 mm"},
    {{200, 100, 120}, ImageSize::larger, true, "um 12,5 mm gr\u00f6\u00dfer als der Gegenstand: B 37,5 mm.", "37,5 mm"},
    {{-542, 100, 120}, ImageSize::smaller, false, "um 21,2 mm kleiner als der Gegenstand: B 3,8 mm.", "3,6 mm"},
};

TEST_F(Scene, FollowsTheBenchAcrossTheRimAndWhereTheImageIsAsLargeAsTheObject)
{
    for (const Case& c : cases) {
        setBench(c.bench);
        SCOPED_TRACE("X " + std::to_string(c.bench.objectX));
        const SceneFacts facts = sceneFacts();
        EXPECT_EQ(facts.size, c.size);
        EXPECT_EQ(facts.focalRayDashed, c.dashed);
        // The picture's own style for the focal ray's part behind the lens.
        EXPECT_EQ(principalRays()[1].afterLensStyle == dashDotStyle, c.dashed);
        const std::string text = sceneText();
        EXPECT_NE(text.find(std::string("Das Bild ist reell, umgekehrt und ") + c.image), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("parallel zur optischen Achse, ") + c.focal + " unter ihr."),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("strichpunktiert") != std::string::npos, c.dashed) << text;
        EXPECT_EQ(text.find("{"), std::string::npos) << text;
    }
}

TEST_F(Scene, SaysWhereEverythingStandsAfterAMove)
{
    setBench({200, 100, 160});  // g 200 px, f 160: b 800 px, far right of the window
    const std::string text = sceneText();
    EXPECT_EQ(text.find("Die Linse steht 100 mm vom linken Rand der optischen Bank. Der Gegenstand, 25 mm hoch, "
              "steht 50 mm links von ihr, der Brennpunkt F 40 mm links und der Brennpunkt F' 40 mm "
              "rechts von ihr. Das Bild steht 200 mm rechts von der Linse. "),
              0u)
        << text;
}

struct News {
    SceneFacts before;
    SceneFacts now;
    const char* said;
};

const News news[] = {
    {{ImageSize::smaller, false}, {ImageSize::smaller, false}, ""},
    {{ImageSize::smaller, false}, {ImageSize::larger, false}, "Das Bild ist jetzt gr\u00f6\u00dfer als der Gegenstand."},
    {{ImageSize::larger, true}, {ImageSize::same, true}, "Das Bild ist jetzt genau so gro\u00df wie der Gegenstand."},
    {{ImageSize::same, true}, {ImageSize::smaller, true}, "Das Bild ist jetzt kleiner als der Gegenstand."},
    {{ImageSize::smaller, false},
     {ImageSize::smaller, true},
     "Der Brennpunktstrahl ist jetzt hinter der Linse strichpunktiert: Er trifft die Linsenebene "
     "au\u00dferhalb der Linse."},
    {{ImageSize::larger, true},
     {ImageSize::smaller, false},
     "Das Bild ist jetzt kleiner als der Gegenstand. Der Brennpunktstrahl ist jetzt wieder durchgehend: "
     "Er trifft die Linse."},
};

TEST(SceneNews, NamesWhatChangedInTheScene)
{
    for (const News& n : news) EXPECT_EQ(sceneNews(n.before, n.now), n.said);
}

// Every language says the scene with its numbers filled in: a translation keeps every name in
// braces that its German source has, and no other.
TEST_F(Scene, EveryLanguageFillsEveryBlank)
{
    const Phrase filledPhrases[] = {Phrase::scenePlaces, Phrase::sceneImageSmaller, Phrase::sceneImageSame,
                                    Phrase::sceneImageLarger, Phrase::sceneRays, Phrase::sceneFocalInside,
                                    Phrase::sceneFocalOutside};
    const auto blanksOf = [](const std::string& text) {
        std::string blanks;
        for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
            blanks += text.substr(at, text.find('}', at) - at + 1);
        return blanks;
    };
    for (int l = 0; l < languageCount; ++l) {
        const auto language = static_cast<Language>(l);
        for (Phrase phrase : filledPhrases) {
            std::string german = blanksOf(spokenText(phrase, Language::de));
            std::string translated = blanksOf(spokenText(phrase, language));
            std::sort(german.begin(), german.end());
            std::sort(translated.begin(), translated.end());
            EXPECT_EQ(translated, german) << phraseSource(phrase).key << " in language " << l;
        }
        chooseLanguage(language);
        setBench({160, 100, 120});
        const std::string text = sceneText();
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        if (language != Language::de) EXPECT_EQ(text.find("Linse"), std::string::npos) << text;
    }
    chooseLanguage(Language::de);
}

// Each language says its own unit and digits: at g = 2f the image is 25 mm high.
TEST_F(Scene, SaysTheLanguagesUnitAndDigits)
{
    const struct {
        Language language;
        const char* image;
    } said[] = {
        {Language::en, "exactly as large as the object: B 25 mm."},
        {Language::ru, "точно такого же "
                       "размера, как предмет: B 25 мм."},
        {Language::ar, "B ٢٥ مم."},
        {Language::fa, "B ۲۵ میلی‌متر."},
    };
    for (const auto& s : said) {
        chooseLanguage(s.language);
        setBench({160, 100, 120});
        EXPECT_NE(sceneText().find(s.image), std::string::npos) << sceneText();
    }
    chooseLanguage(Language::ar);
    setBench({100, 100, 120});  // the start: B 16.8 mm, with the Arabic decimal sign
    EXPECT_NE(sceneText().find("B ١٦٫٨ مم."), std::string::npos) << sceneText();
    chooseLanguage(Language::de);
}

}  // namespace
