// The info card: a framed note about the simulation, drawn straight onto the display page
// and held five seconds; the next frame overwrites the whole display page and so removes it.
#include "furniture/InfoCard.h"

#include <array>
#include <cstdint>
#include <string>

#include "furniture/TextLine.h"
#include "records/BenchState.h"
#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

constexpr std::uint32_t frameBlue = 0x000000FF;  // zero alpha, like the card's fill
constexpr std::uint32_t cardYellow = 0x00FFFFAA;
constexpr int holdMs = 5000;

// Rows 18 and 19 put their last word at character 36 of the line, screen column 51: the
// credit (13 characters) is followed by 22 blanks and a date whose zeros are written as
// capital letters O; the contact address is padded with blanks to 35 characters.
constexpr std::array<TextLine, 9> cardLines{{
    {8, 25, "Abbildung mit Sammellinsen"},
    {10, 16, "Die Simulation zeigt, auf welche Weise eine"},
    {11, 16, "Ideale Linse das Bild eines Genstandes"},
    {12, 16, "erzeugt."},
    {14, 16, " - Welche Strahlen spielen eine Rolle"},
    {15, 16, " - Wie kann man das Bild konstruieren?"},
    {16, 16, " - Welche Gesetze gelten?"},
    {18, 16, "Optik-Projekt                      1O.O3.26"},
    {19, 16, "kontakt@example.org                Freeware"},
}};

}  // namespace

// Leaves the display page as the work page; the next composeFrame selects its own pages.
// A key during the hold ends it early and stays queued for the interaction loop.
void showInfoCard()
{
    setPages(displayPage, displayPage);
    drawLine(100.0f, 100.0f, 380.0f, 220.0f, frameBlue, boxOutline, solidStyle, secondRelative);
    drawLine(101.0f, 101.0f, 378.0f, 218.0f, cardYellow, filledBox, solidStyle, secondRelative);
    setTextColours(frameBlue, cardYellow);
    for (const TextLine& line : cardLines) {
        moveTextCursor(line.row, line.column);
        printText(line.text, true);
    }
    timedWait(holdMs);
    // The redraw token, moved in: assigning the literal draws a false -Wrestrict from g++ 12.
    bench.lastKey = std::string("1");
}

std::span<const TextLine> infoCardText() { return cardLines; }
