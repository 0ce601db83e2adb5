/*
 * Turns the bench, the panel's controls and the screen's texts into plain values for a screen
 * reader, and turns its requests back into key strings. The queries read the present state on
 * every call; the one thing kept here between calls is previousParts, which readAccessibleStatus
 * compares against and then replaces. Requests change nothing themselves: accessibleKeys and
 * accessibleValueKeys only return keys for the caller to queue. Ids pass isControl or isRange
 * before they are cast or used as an index, and one outside gives an empty result, except that a
 * focus request then becomes the escape key.
 */
#include "app/AccessibleModel.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "app/BenchDrag.h"
#include "app/BenchStatus.h"
#include "app/InteractionLoop.h"
#include "app/KeyboardRoute.h"
#include "app/Notices.h"
#include "furniture/HelpCard.h"
#include "furniture/InfoCard.h"
#include "furniture/Panel.h"
#include "furniture/PanelFocus.h"
#include "furniture/Worksheet.h"
#include "records/BenchState.h"
#include "texts/Language.h"
#include "texts/Phrases.h"

// The view's array is sized by one count and ids are checked against the other, so they must stay
// equal.
static_assert(accessibleControlCount == panelControlCount);

namespace {

std::array<std::string, benchStatusPartCount> previousParts;  // empty: nothing read yet

bool isControl(int id) { return id >= 0 && id < panelControlCount; }

void join(std::string& text, const std::string& part)
{
    if (!text.empty()) text += accessibleValueSeparator();
    text += part;
}

}  // namespace

std::string_view accessibleLanguage() { return languageFacts(currentLanguage()).code; }

std::string_view accessibleValueSeparator() { return languageFacts(currentLanguage()).separator; }

AccessibleControl accessibleControl(int id)
{
    if (!isControl(id)) return {};
    AccessibleControl control;
    control.id = id;
    control.name = controlName(id);
    // Without a width the control has no place yet, so the box keeps its empty default (left 0,
    // right -1).
    if (bench.panel[static_cast<std::size_t>(id)].width > 0) {
        const RingBox ring = focusRingBox(id);
        control.box = {ring.left, ring.top, ring.right, ring.bottom};
    }
    control.enabled = panelControlActs(static_cast<PanelControl>(id));
    control.focused = panelFocus.control == id;
    return control;
}

AccessibleView accessibleView()
{
    AccessibleView view;
    // The slot is the tab position and the id inside it the panel index, so look a control up by
    // its id, not by its slot. tabOrder may not be longer than the view's array.
    for (std::size_t position = 0; position < tabOrder.size(); ++position)
        view.controls[position] = accessibleControl(tabOrder[position]);
    // Whatever value outside the panel stands for a hidden ring, callers see -1.
    view.focused = isControl(panelFocus.control) ? panelFocus.control : -1;
    return view;
}

// Each call uses up the news: a second one on the same frame returns the full text again but an
// empty `changed`. Two independent readers would take changes from each other.
AccessibleStatus readAccessibleStatus()
{
    AccessibleStatus status;
    const auto parts = benchStatusParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        join(status.text, parts[i]);
        // Compared as finished wording, position by position, so a move too small to alter the
        // spoken number is no change. This relies on benchStatusParts keeping its order.
        if (parts[i] != previousParts[i]) join(status.changed, parts[i]);
    }
    // Replaced only after the loop, which still needs the old parts.
    previousParts = parts;
    status.scene = sceneFacts();
    return status;
}

std::string accessibleText(AccessibleText which)
{
    switch (which) {
    case AccessibleText::heading: return screenText(ScreenText::heading);
    case AccessibleText::worksheet: return screenText(ScreenText::worksheet);
    case AccessibleText::infoCard: return screenText(ScreenText::infoCard);
    // The scene comes without its line feed; adding it here gives it the same form as the other
    // texts.
    case AccessibleText::scene: return sceneText() + '\n';
    case AccessibleText::helpCard: return screenText(ScreenText::helpCard);
    }
    return {};
}

std::string accessibleTextName(AccessibleText which)
{
    switch (which) {
    case AccessibleText::heading: return {};
    case AccessibleText::worksheet: return spokenText(Phrase::worksheetName);
    case AccessibleText::infoCard: return spokenText(Phrase::nameInfo);
    case AccessibleText::scene: return spokenText(Phrase::sceneName);
    case AccessibleText::helpCard: return spokenText(Phrase::helpTitle);
    }
    return {};
}

namespace {

constexpr int pageWidth = 800;
constexpr int rowHeight = 16;
constexpr int captionsAbovePanel = 20;  // the panel's group captions stand this far above it

AccessibleBox boxOf(const RingBox& box) { return {box.left, box.top, box.right, box.bottom}; }

AccessibleBox boxOf(const CardBox& card)
{
    // Edges are inclusive, hence the -1: a card at left 100 with width 50 ends at 149.
    return {card.left, card.top, card.left + card.width - 1, card.top + card.height - 1};
}

}  // namespace

AccessiblePlace accessibleTextPlace(AccessibleText which)
{
    const ShownCard card = shownCard();
    switch (which) {
    case AccessibleText::heading: return {boxOf(headingBox()), true};
    case AccessibleText::worksheet: {
        const WorksheetRows rows = worksheetRows();
        // Rows count from 1: with first 2 and last 4 the box runs from pixel 16 to pixel 63.
        return {{0, rowHeight * (rows.first - 1), pageWidth - 1, rowHeight * rows.last - 1}, true};
    }
    case AccessibleText::infoCard: return {boxOf(infoCardBox), card == ShownCard::info};
    case AccessibleText::helpCard: return {boxOf(helpCardBox), card == ShownCard::help};
    case AccessibleText::scene:
        // Ends one pixel above the captions: panelY 400 gives bottom 379. While panelY is 0 the
        // bottom would be -21, so the scene is then reported as not shown.
        return {{0, headingBox().bottom + 1, pageWidth - 1, bench.panelY - captionsAbovePanel - 1},
                card == ShownCard::none && bench.panelY > 0};
    }
    return {};
}

// One key string at most comes back per request. `repeat` is passed on for enter and space only,
// and these ignore `control`, since they act on whichever control has the focus.
std::vector<AccessibleKey> accessibleKeys(AccessibleAction action, int control, bool repeat)
{
    switch (action) {
    case AccessibleAction::focus:
        return {{isControl(control) ? focusKeyOf(control) : std::string(escapeKey)}};
    case AccessibleAction::press:
        if (!isControl(control)) return {};
        return {{pressKeyOf(control)}};
    case AccessibleAction::enter: return {{std::string(enterKey), repeat}};
    case AccessibleAction::space: return {{std::string(spaceKey), repeat}};
    }
    return {};
}

AccessibleNotice accessibleNotice()
{
    Notice notice = lastNotice();
    return {std::move(notice.text), notice.serial};
}

// Every part holds at least a name and a blank, so none equals an empty string and the next read
// reports them all as changed.
void resetAccessibleModel() { previousParts = {}; }

static_assert(accessibleRangeCount == benchRangeCount);

namespace {

// The bench counts in page pixels: an object distance of 300 px is 75 mm, and its step of 2 px is
// 0.5 mm.
constexpr double rangePixelsPerMillimetre = 4.0;

bool isRange(int id) { return id >= 0 && id < accessibleRangeCount; }

}  // namespace

AccessibleRange accessibleRange(int id)
{
    if (!isRange(id)) return {};
    const BenchRangeSpan span = benchRangeSpan(static_cast<BenchRange>(id));
    AccessibleRange range;
    range.id = id;
    range.name = rangeName(id);
    range.value = span.value / rangePixelsPerMillimetre;
    range.minimum = span.lowest / rangePixelsPerMillimetre;
    range.maximum = span.highest / rangePixelsPerMillimetre;
    range.step = span.step / rangePixelsPerMillimetre;
    range.valueText = spokenMillimetres(range.value);
    return range;
}

std::array<AccessibleRange, accessibleRangeCount> accessibleRanges()
{
    std::array<AccessibleRange, accessibleRangeCount> ranges;
    for (int id = 0; id < accessibleRangeCount; ++id)
        ranges[static_cast<std::size_t>(id)] = accessibleRange(id);
    return ranges;
}

std::vector<AccessibleKey> accessibleValueKeys(int range, double millimetres)
{
    if (!isRange(range) || std::isnan(millimetres)) return {};
    // Only the steps are applied here, not the limits. For the focal length, 37.6 mm is 150.4 px,
    // or 75.2 steps of 2, and becomes 150 px; 37.75 mm is 75.5 steps and goes to the even 76, so
    // 152 px. An infinite request is cut to a large finite value by benchRangeStep.
    const int px =
        benchRangeStep(static_cast<BenchRange>(range), millimetres * rangePixelsPerMillimetre);
    return {{rangeKeyOf(range, px)}};
}
