/*
 * Puts the bench's measured values and the screen's fixed texts into words in the current
 * language. Values arrive as label strings, go through spokenNumber for digits and decimal sign,
 * get their unit in spokenMillimetres and their name in benchStatusParts, and benchStatusText
 * joins the parts. Fixed texts go through appendLines, which gives every line the same trimmed
 * form with a line feed at its end. Nothing is stored here, so a change of language shows at the
 * next call.
 */
#include "app/BenchStatus.h"

#include <algorithm>
#include <array>
#include <span>

#include "bench/AnnotationMarks.h"
#include "furniture/HelpCard.h"
#include "furniture/InfoCard.h"
#include "furniture/Worksheet.h"
#include "records/BenchState.h"
#include "surface/CodePage437.h"
#include "surface/Surface.h"
#include "texts/Language.h"
#include "texts/Phrases.h"

// Works on one character at a time and lets anything but digits and the point through, so a minus
// sign survives.
std::string spokenNumber(const std::string& number)
{
    const LanguageFacts& facts = languageFacts(currentLanguage());
    std::string text;
    for (char c : number) {
        if (c == '.')
            text += facts.decimalSign;
        else if (c >= '0' && c <= '9')
            appendUtf8(text, static_cast<char16_t>(facts.zeroDigit + static_cast<char32_t>(c - '0')));
        else
            text += c;
    }
    return text;
}

namespace {

struct Spoken {
    Phrase name;
    std::string MeasuredValues::*value;
};

// In the order of the example a teacher reads out.
constexpr std::array<Spoken, benchStatusPartCount> spoken{{
    {Phrase::valueObjectDistance, &MeasuredValues::objectDistance},
    {Phrase::valueImageDistance, &MeasuredValues::imageDistance},
    {Phrase::valueObjectHeight, &MeasuredValues::objectHeight},
    {Phrase::valueImageHeight, &MeasuredValues::imageHeight},
    {Phrase::valueFocalLength, &MeasuredValues::focalLength},
}};

// By the panel layout table's index (PanelControl).
constexpr std::array<Phrase, panelControlCount> controlNames{
    Phrase::nameObjectLeft, Phrase::nameObjectRight, Phrase::nameSizeDown,
    Phrase::nameSizeUp,     Phrase::nameFocalDown,   Phrase::nameFocalUp,
    Phrase::nameEnd,        Phrase::nameInfo,        Phrase::nameStart,
};

// Takes off blanks only, not tabs, and returns a view into the caller's text, valid only as long
// as that text.
std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

// Each line of a text trimmed and ended by a line feed.
void appendLines(std::string& text, std::string_view lines)
{
    // The piece after the last line feed is a line as well: "a\nb" gives two lines, "a\n" gives
    // "a" and an empty one, and an empty text gives one empty line.
    for (;;) {
        const std::size_t end = lines.find('\n');
        text += trimmed(lines.substr(0, end));
        text += '\n';
        if (end == std::string_view::npos) return;
        lines.remove_prefix(end + 1);
    }
}

// The card's credit as it is said: one blank between its words, and its date ("1O.O3.26",
// drawn with capital O) in digits.
std::string spokenCredit(std::string_view line)
{
    std::string text;
    for (std::size_t at = 0; at < line.size();) {
        // Without a further blank find gives npos, and min turns that into the end of the line.
        const std::size_t end = std::min(line.find(' ', at), line.size());
        std::string word(line.substr(at, end - at));
        // A date holds only digits, points and capital O, with at least one digit, so "1O.O3.26"
        // becomes "10.03.26" while a lone "O" stays a letter.
        const bool date = word.find_first_not_of("0123456789O.") == std::string::npos
                          && word.find_first_of("0123456789") != std::string::npos;
        if (date) std::replace(word.begin(), word.end(), 'O', '0');
        // Several blanks in a row give empty words, which are dropped; that leaves one blank
        // between words.
        if (!word.empty()) {
            if (!text.empty()) text += ' ';
            text += word;
        }
        at = end + 1;
    }
    return text;
}

std::string linesOf(const std::vector<Phrase>& phrases)
{
    std::string text;
    for (Phrase phrase : phrases) appendLines(text, spokenText(phrase));
    return text;
}

}  // namespace

std::array<std::string, benchStatusPartCount> benchStatusParts()
{
    const MeasuredValues values = measuredValues();
    std::array<std::string, benchStatusPartCount> parts;
    // The name and a blank always stand in a part, so it is never empty, even without an image.
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        const std::string& value = values.*spoken[i].value;
        // b and B of an object in F: no image, no number.
        parts[i] = spokenText(spoken[i].name) + ' '
                   + (value.empty() ? spokenText(Phrase::valueNoImage) : spokenMillimetres(value));
    }
    return parts;
}

std::string benchStatusText()
{
    std::string text;
    for (const std::string& part : benchStatusParts()) {
        if (!text.empty()) text += languageFacts(currentLanguage()).separator;
        text += part;
    }
    return text;
}

std::string controlName(int control)
{
    return control >= 0 && control < panelControlCount
               ? spokenText(controlNames[static_cast<std::size_t>(control)])
               : std::string{};
}

std::string screenText(ScreenText which)
{
    switch (which) {
    case ScreenText::heading: return linesOf({Phrase::heading});
    case ScreenText::worksheet: return linesOf(worksheetPhrases());
    case ScreenText::infoCard: {
        std::string text = linesOf(infoCardPhrases());
        // The credit is held in code page 437 and has to become UTF-8 before it joins the phrases,
        // which are UTF-8 already.
        for (const TextLine& line : infoCardCredit()) appendLines(text, spokenCredit(utf8FromCp437(line.text)));
        return text;
    }
    case ScreenText::helpCard: return linesOf(helpCardPhrases());
    }
    return {};
}

// Needs its own table because the ids count differently from the sentence: index 1 is the object
// height here but the image distance in `spoken`.
std::string rangeName(int range)
{
    // By BenchRange.
    constexpr std::array<Phrase, 3> rangeNames{Phrase::valueObjectDistance,
                                               Phrase::valueObjectHeight,
                                               Phrase::valueFocalLength};
    return range >= 0 && range < static_cast<int>(rangeNames.size())
               ? spokenText(rangeNames[static_cast<std::size_t>(range)])
               : std::string{};
}

std::string spokenMillimetres(const std::string& number)
{
    return spokenNumber(number) + ' ' + std::string(languageFacts(currentLanguage()).millimetre);
}

// Goes through the label form first, so a real number is worded by the same rules as a measured
// one.
std::string spokenMillimetres(double millimetres) { return spokenMillimetres(numberToText(millimetres)); }
