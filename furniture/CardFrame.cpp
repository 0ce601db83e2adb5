/*
 * Paints a card as an outline and then a face inside it, and leaves the work page and text colours
 * ready for the caller's text.
 */
#include "furniture/CardFrame.h"

#include <cstdint>

#include "records/PageRoles.h"
#include "surface/Surface.h"

namespace {

constexpr std::uint32_t frameBlue = 0x000000FF;  // zero alpha, like the card's fill
constexpr std::uint32_t cardYellow = 0x00FFFFAA;

}  // namespace

void drawCardFrame(const CardBox& box)
{
    drawCardFrame(static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.width),
                  static_cast<float>(box.height));
}

void drawCardFrame(float left, float top, float width, float height)
{
    setPages(displayPage, displayPage);
    drawLine(left, top, width, height, frameBlue, boxOutline, solidStyle, secondRelative);
    // The spans count from the start point, so moving in by 1 needs 2 less: left 40, width 720
    // gives 41 to 759 inside 40 to 760.
    drawLine(left + 1, top + 1, width - 2, height - 2, cardYellow, filledBox, solidStyle, secondRelative);
    setTextColours(frameBlue, cardYellow);
}
