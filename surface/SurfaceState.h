// The one surface record behind the plain operations of Surface.h. Internal to the surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/KeyBuffer.h"
#include "surface/Surface.h"

struct SurfaceState {
    Backend* backend = nullptr;
    std::string title = "optikbank";

    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint32_t>> pages;
    int work = 0;
    int visible = 0;
    // Set when drawing reached the visible page; cleared when it is presented.
    bool visibleDirty = false;

    LastPoint last{0.0f, 0.0f};

    std::uint32_t foreground = 0xFFFFFFFF;
    std::uint32_t background = 0xFF000000;
    // column textColumns + 1 means the row is full: the next printed byte wraps first.
    TextCursor cursor{1, 1};

    KeyBuffer keys;
    // KeyBuffer::arrivals() as of the last readKey or wait check.
    std::size_t seenArrivals = 0;
    bool lastKeyRepeat = false;  // the key readKey gave last was a held key's auto-repeat
};

SurfaceState& surfaceState();

// Shows the visible page now.
void presentVisible();
// Shows the visible page if drawing reached it since it was last shown.
void presentIfDirty();
