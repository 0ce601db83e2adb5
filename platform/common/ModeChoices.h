// The picture's modes that a platform also offers as choices of its own: the items of the
// Windows window menu, the browser page's toggles. A choice types the mode's key into the
// program, so that it acts exactly as the keyboard does (in the loop's pass, with the frame
// that key causes); what a choice shows checked or pressed is read back from the program
// after each frame, however the mode changed (its key, the command line, the system's own
// setting at the start).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "app/Frame.h"

struct ModeChoice {
    std::string_view key;  // the key string that toggles it (KeyTable.h)
    bool (*chosen)();      // whether the frames are drawn in it
};

// In the order the platforms offer them.
inline constexpr std::array<ModeChoice, 2> modeChoices{{
    {"c", contrastChosen},
    {"m", magnifierChosen},
}};

// Bit i set: modeChoices[i] is on.
inline unsigned chosenModes()
{
    unsigned modes = 0;
    for (std::size_t i = 0; i < modeChoices.size(); ++i)
        if (modeChoices[i].chosen()) modes |= 1u << i;
    return modes;
}
