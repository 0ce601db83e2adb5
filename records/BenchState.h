// The one record of the bench: simulation values, panel geometry and the last input.
// Every operation of the program reads and writes the single instance `bench`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One control of the panel: left edge and width; all share the top row panelY.
struct PanelButton {
    std::int32_t left = 0;
    std::int32_t width = 0;
};

// Index of each control in the panel layout table, in the order the panel lists them.
enum PanelControl : int {
    objectLeftButton = 0,
    objectRightButton,
    sizeDownButton,
    sizeUpButton,
    focalLeftButton,
    focalRightButton,
    endButton,
    infoButton,
    startPositionButton,
    panelControlCount,
};

struct Rgb {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
};

struct BenchState {
    std::int32_t lensX = 0;         // x of the lens centre line, px
    std::int32_t axisY = 0;         // y of the optical axis, px
    std::int32_t lensHeight = 0;    // full height of the lens, px
    float imageDistance = 0.0f;     // b, px, from the lens equation of the last frame
    Rgb backgroundColour;           // bench background
    std::int32_t objectX = 0;       // x where the object stands on the axis, px
    std::int32_t objectHeight = 0;  // G, px
    std::int32_t objectDistance = 0;  // g = lensX - objectX, px
    std::int32_t panelY = 0;        // top row of the panel's buttons, px
    std::array<PanelButton, panelControlCount> panel{};  // the panel layout table
    std::int32_t focalLength = 0;   // f, px
    std::int32_t imageHeight = 0;   // B, px
    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    std::int32_t mouseButtons = 0;
    std::string lastKey;            // last key string read, or the redraw token "1"
    // The magnifier mode: the object may stand inside the focal length, down to 2 px from the
    // lens, and the bench shows the virtual image (off unless chosen; the start position
    // keeps it).
    bool magnifier = false;
};

extern BenchState bench;
