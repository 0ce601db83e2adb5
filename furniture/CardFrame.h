// The cards drawn over a frame (the info card, the help card): a blue frame around a yellow
// face, straight onto the display page, with the text colours set to blue on the face.
#pragma once

// Where a card's frame stands on the page, its outline included: left, top, width, height.
struct CardBox {
    int left;
    int top;
    int width;
    int height;
};

// Leaves the display page as the work page; the next frame selects its own pages.
void drawCardFrame(float left, float top, float width, float height);
void drawCardFrame(const CardBox& box);
