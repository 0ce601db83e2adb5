// The control panel, heading, white worksheet area and the panel layout table.
#pragma once

void drawPanel();
