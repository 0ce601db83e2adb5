// The worksheet: two classroom tasks printed once under the panel. It selects no page:
// start-up calls it while the static page is the work page, so it becomes part of every
// frame.
#include "furniture/Worksheet.h"

#include <array>
#include <cstdint>

#include "furniture/TextLine.h"
#include "surface/Surface.h"

namespace {

// Code page 437: 0x84 ä, 0x94 ö, 0x81 ü, 0x9A Ü, 0xE1 ß. A hex escape is closed by ending
// the literal, since a following letter a..f would extend it.
//
// Row 34 ends with a blank and row 35 starts with three, so that "berechnen" stands under
// "Suche"; the longest row, 36, ends in column 98, and no row wraps.
constexpr std::array<TextLine, 12> worksheetLines{{
    {24, 5, "Aufgabe 1:"},
    {25, 7, "a) Mache dich mit den m\x94" "glichen Einstellungen vertraut."},
    {26, 7, "b) Welche Bedeutung haben die Angaben G, B, g und b?"},
    {27, 7, "c) Wie hei\xE1" "en die drei Strahlen, die du in der Startposition links von der "
            "Linse siehst?"},
    {28, 7, "d) Gib genau an, wie man den weiteren Verlauf dieser Strahlen konstruiert."},
    {29, 7, "e) Warum wird einer der Strahlen bei manchen Einstellungen gestrichelt dargestellt?"},
    {31, 5, "Aufgabe 2: Bringe den Gegenstand zun\x84" "chst in die Startposition."},
    {32, 7, "a) Beschreibe, von welchen Faktoren die Bildgr\x94\xE1" "e abh\x84" "ngt?"},
    {33, 7, "b) Unter welchen Bedingungen ist das Bild genau so gro\xE1" " wie der Gegenstand?"},
    {34, 7, "c) Suche eine Formel, mit der man den Abbildungsma\xE1" "stab A = B/G aus den Gr\x94\xE1"
            "en b und g "},
    {35, 7, "   berechnen kann. \x9A" "berpr\x81" "fe deine Formel mit drei Beispielen. "},
    {36, 7, "d) \x9A" "berpr\x81" "fe die sogenannte Linsengleichung  1/f = 1/b + 1/g  an "
            "mindestens drei Beispielen."},
}};

constexpr std::uint32_t ink = 0x00000000;    // black, zero alpha
constexpr std::uint32_t paper = 0x00FFFFFF;  // white, zero alpha

}  // namespace

void printWorksheet()
{
    setTextColours(ink, paper);
    for (const TextLine& line : worksheetLines) {
        moveTextCursor(line.row, line.column);
        printText(line.text, true);
    }
}

std::span<const TextLine> worksheetText() { return worksheetLines; }
