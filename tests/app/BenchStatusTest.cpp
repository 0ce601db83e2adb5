// What the bench says to screen readers: the values as the labels show them, with a decimal
// comma, and the fixed texts of the screen as UTF-8 lines.
#include <gtest/gtest.h>

#include <string>

#include "records/BenchState.h"
#include "app/BenchStatus.h"
#include "texts/Language.h"
#include "bench/AnnotationMarks.h"
#include "tests/app/AppFixture.h"

namespace {

using Status = StartedProgram;

TEST_F(Status, SaysTheFiveValuesOfTheStartPosition)
{
    EXPECT_EQ(benchStatusText(),
              "Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgr\u00f6\u00dfe G 25 mm, "
              "Bildgr\u00f6\u00dfe B 16,8 mm, Brennweite f 30 mm");
}

TEST_F(Status, FollowsTheBenchWithTheLabelsNumbers)
{
    setBench({-100, 41, 80});  // b 95.24 px, B 7.8 px: rounded to 8
    EXPECT_EQ(benchStatusText(),
              "Gegenstandsweite g 125 mm, Bildweite b 23,8 mm, Gegenstandsgr\u00f6\u00dfe G 10,25 mm, "
              "Bildgr\u00f6\u00dfe B 2 mm, Brennweite f 20 mm");
}

// G 35 mm and f 16.5 mm give B 39 px, 9.8 mm: never with a 16th digit of binary noise.
TEST_F(Status, SaysNoDigitsBeyondWhatTheValueHolds)
{
    setBench({96, 140, 66});
    EXPECT_EQ(bench.imageHeight, 39);
    EXPECT_NE(benchStatusText().find("Bildgr\u00f6\u00dfe B 9,8 mm,"), std::string::npos)
        << benchStatusText();
    EXPECT_EQ(measuredValues().imageHeight, "9.8");
}

TEST_F(Status, ScreenTextsAreTheHeadingWorksheetAndCardInUtf8)
{
    EXPECT_EQ(screenText(ScreenText::heading), "Abbildung mit Linsen\n");
    const std::string worksheet = screenText(ScreenText::worksheet);
    EXPECT_EQ(worksheet.substr(0, 11), "Aufgabe 1:\n");
    EXPECT_NE(worksheet.find("\nberechnen kann. \u00dcberpr\u00fcfe deine Formel mit drei Beispielen.\n"),
              std::string::npos);
    EXPECT_NE(worksheet.find("Wie hei\u00dfen die drei Strahlen"), std::string::npos);
    EXPECT_EQ(std::count(worksheet.begin(), worksheet.end(), '\n'), 12);
    const std::string card = screenText(ScreenText::infoCard);
    EXPECT_EQ(card.substr(0, 27), "Abbildung mit Sammellinsen\n");
    EXPECT_EQ(std::count(card.begin(), card.end(), '\n'), 9);
    // The picture draws the date with capital O; it is said as a date, the blanks between the
    // credit's columns as one.
    EXPECT_NE(card.find("\nOptik-Projekt 10.03.26\nkontakt@example.org Freeware\n"), std::string::npos) << card;
}

// Each language says its own unit and list separator with its digits.
TEST_F(Status, SaysTheValuesWithTheLanguagesUnitAndSeparator)
{
    chooseLanguage(Language::ru);
    std::string text = benchStatusText();
    EXPECT_NE(text.find(" 75 \u043c\u043c, "), std::string::npos) << text;
    EXPECT_EQ(text.find("mm"), std::string::npos) << text;
    chooseLanguage(Language::ar);
    text = benchStatusText();
    EXPECT_NE(text.find(" \u0667\u0665 \u0645\u0645\u060c "), std::string::npos) << text;
    EXPECT_EQ(text.find(", "), std::string::npos) << text;
    chooseLanguage(Language::fa);
    text = benchStatusText();
    EXPECT_NE(text.find(" \u06f7\u06f5 \u0645\u06cc\u0644\u06cc\u200c\u0645\u062a\u0631\u060c "), std::string::npos)
        << text;
    chooseLanguage(Language::de);
}

TEST(ControlNames, NameEveryControlInGerman)
{
    EXPECT_EQ(controlName(objectLeftButton), "Gegenstand nach links");
    EXPECT_EQ(controlName(sizeUpButton), "Gegenstand gr\u00f6\u00dfer");
    EXPECT_EQ(controlName(focalRightButton), "Brennweite gr\u00f6\u00dfer");
    EXPECT_EQ(controlName(infoButton), "Info");
    EXPECT_EQ(controlName(startPositionButton), "Startposition");
    EXPECT_EQ(controlName(endButton), "Ende");
    EXPECT_EQ(controlName(panelControlCount), "");
    EXPECT_EQ(controlName(-1), "");
}

}  // namespace
