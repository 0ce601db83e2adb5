#include "app/BenchStatus.h"

#include <algorithm>
#include <array>
#include <span>

#include "bench/AnnotationMarks.h"
#include "furniture/InfoCard.h"
#include "furniture/Panel.h"
#include "furniture/Worksheet.h"
#include "records/BenchState.h"
#include "surface/CodePage437.h"

namespace {

std::string withDecimalComma(std::string number)
{
    std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

struct Spoken {
    const char* name;
    std::string MeasuredValues::*value;
};

// In the order of the example a teacher reads out.
constexpr std::array<Spoken, benchStatusPartCount> spoken{{
    {"Gegenstandsweite g", &MeasuredValues::objectDistance},
    {"Bildweite b", &MeasuredValues::imageDistance},
    {"Gegenstandsgr\u00f6\u00dfe G", &MeasuredValues::objectHeight},
    {"Bildgr\u00f6\u00dfe B", &MeasuredValues::imageHeight},
    {"Brennweite f", &MeasuredValues::focalLength},
}};

// By the panel layout table's index (PanelControl).
constexpr std::array<std::string_view, 9> controlNames{
    "Gegenstand nach links", "Gegenstand nach rechts", "Gegenstand kleiner",
    "Gegenstand gr\u00f6\u00dfer", "Brennweite kleiner", "Brennweite gr\u00f6\u00dfer",
    "Ende", "Info", "Startposition",
};
static_assert(controlNames.size() == panelControlCount);

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

std::string linesOf(std::span<const TextLine> lines)
{
    std::string text;
    for (const TextLine& line : lines) {
        text += utf8FromCp437(trimmed(line.text));
        text += '\n';
    }
    return text;
}

}  // namespace

std::array<std::string, benchStatusPartCount> benchStatusParts()
{
    const MeasuredValues values = measuredValues();
    std::array<std::string, benchStatusPartCount> parts;
    for (std::size_t i = 0; i < spoken.size(); ++i)
        parts[i] = std::string(spoken[i].name) + ' ' + withDecimalComma(values.*spoken[i].value) + " mm";
    return parts;
}

std::string benchStatusText()
{
    std::string text;
    for (const std::string& part : benchStatusParts()) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

std::string_view controlName(int control)
{
    return control >= 0 && control < panelControlCount ? controlNames[control] : std::string_view{};
}

std::string screenText(ScreenText which)
{
    switch (which) {
    case ScreenText::heading: return utf8FromCp437(panelHeading()) + '\n';
    case ScreenText::worksheet: return linesOf(worksheetText());
    case ScreenText::infoCard: return linesOf(infoCardText());
    }
    return {};
}
