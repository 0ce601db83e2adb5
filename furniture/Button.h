// The bevelled push button of the control panel, drawn on the static page.
#pragma once

#include <string_view>

#include "texts/Phrases.h"

void drawButton(int x, int y, int width, int r, int g, int b, ShownText caption);
void drawButton(int x, int y, int width, int r, int g, int b, std::string_view caption);
