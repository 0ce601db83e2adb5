// What the bench shows, said in words: the text a screen reader reads after each change, and
// the fixed texts of the screen (heading, worksheet, info card) as plain lines. UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The five values as a pupil would say them, in the run's language, with the labels' numbers
// in the language's digits and decimal sign, its spoken unit and list separator; in German:
// "Gegenstandsweite g 75 mm, Bildweite b 50 mm, Gegenstandsgröße G 25 mm, Bildgröße B 16,8 mm,
// Brennweite f 30 mm". Of the last composed frame.
std::string benchStatusText();
// The same five values one by one ("Bildweite b 50 mm"), in the sentence's order.
inline constexpr std::size_t benchStatusPartCount = 5;
std::array<std::string, benchStatusPartCount> benchStatusParts();

// A label's number ("16.8", "-5") as the language writes it: its decimal sign and digits.
std::string spokenNumber(const std::string& number);

// The panel control's name as a screen reader says it ("Gegenstand nach links"), UTF-8;
// empty for an index outside the panel layout table.
std::string controlName(int control);

enum class ScreenText { heading, worksheet, infoCard, helpCard };
// The lines of one fixed text, each ended by a line feed, blanks at either end dropped.
std::string screenText(ScreenText which);

// The name of a value a screen reader sets directly, by BenchRange (BenchDrag.h), as the
// sentence names it ("Gegenstandsweite g"); empty for any other index.
std::string rangeName(int range);
// Millimetres as the sentence says them ("37,5 mm", "37,5 мм"), from a label's number or a real.
std::string spokenMillimetres(const std::string& number);
std::string spokenMillimetres(double millimetres);
