#include "app/Notices.h"

#include <array>
#include <utility>

#include "app/BenchStatus.h"
#include "records/BenchState.h"
#include "texts/Phrases.h"

namespace {

Notice newest;
ShownCard shown = ShownCard::none;

void tell(std::string text)
{
    newest.text = std::move(text);
    ++newest.serial;
}

struct Refusal {
    PanelControl control;
    Phrase said;
};

// Ende and Info always act; so does Startposition, which at the start changes nothing.
constexpr std::array<Refusal, 7> controlRefusals{{
    {objectLeftButton, Phrase::refusedObjectLeft},
    {objectRightButton, Phrase::refusedObjectRight},
    {sizeDownButton, Phrase::refusedSizeDown},
    {sizeUpButton, Phrase::refusedSizeUp},
    {focalLeftButton, Phrase::refusedFocalDown},
    {focalRightButton, Phrase::refusedFocalUp},
    {startPositionButton, Phrase::refusedStart},
}};

struct KeyRefusal {
    std::string_view key;
    Phrase said;
    Phrase saidInsideFocus;  // with a virtual image (the magnifier mode): the object at the lens
};

constexpr std::array<KeyRefusal, 4> keyRefusals{{
    {"r", Phrase::refusedKeyRight, Phrase::refusedObjectRight},
    {"l", Phrase::refusedObjectLeft, Phrase::refusedObjectLeft},
    {"g", Phrase::refusedSizeUp, Phrase::refusedSizeUp},
    {"k", Phrase::refusedSizeDown, Phrase::refusedSizeDown},
}};

// A card's lines as one notice, parted by blanks.
void tellCard(ScreenText card)
{
    const std::string lines = screenText(card);
    std::string text;
    std::size_t start = 0;
    for (std::size_t end = lines.find('\n'); end != std::string::npos; start = end + 1, end = lines.find('\n', start)) {
        if (end == start) continue;
        if (!text.empty()) text += ' ';
        text.append(lines, start, end - start);
    }
    tell(std::move(text));
}

}  // namespace

Notice lastNotice() { return newest; }

void tellInfoCard()
{
    tellCard(ScreenText::infoCard);
    shown = ShownCard::info;
}

void tellHelpCard()
{
    tellCard(ScreenText::helpCard);
    shown = ShownCard::help;
}

ShownCard shownCard() { return shown; }

void forgetShownCard() { shown = ShownCard::none; }

void tellRefusedControl(PanelControl control)
{
    for (const Refusal& refusal : controlRefusals)
        if (refusal.control == control) tell(spokenText(refusal.said));
}

void tellRefusedKey(std::string_view key)
{
    const bool insideFocus = bench.imageDistance < 0;
    for (const KeyRefusal& refusal : keyRefusals)
        if (refusal.key == key) tell(spokenText(insideFocus ? refusal.saidInsideFocus : refusal.said));
}

// Why nothing moved, then where the bench stands, in one notice: two would leave a reader
// only the newer one.
void tellUnmovedControl(PanelControl control)
{
    for (const Refusal& refusal : controlRefusals)
        if (refusal.control == control) tell(spokenText(refusal.said) + ' ' + benchStatusText());
}

void resetNotices()
{
    newest = {};
    shown = ShownCard::none;
}
