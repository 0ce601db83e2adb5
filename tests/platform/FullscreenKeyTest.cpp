// The fullscreen rule the desktop and Windows windows share: F11 switches, Escape only leaves.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/common/FullscreenKey.h"
#include "platform/common/KeyTable.h"

namespace {

// Runs fullscreenAfterKey over a table of keys and window states, where an empty `after` means
// that the key is no business of the fullscreen rule.
struct Case {
    std::string key;
    bool fullscreen;
    std::optional<bool> after;
};

TEST(FullscreenKey, F11SwitchesEscapeLeavesOtherKeysLeaveItAlone)
{
    // Escape in a window expects nullopt, not false, so a caller can tell an unused key from a
    // switch. The lone 0xFF and the empty string are incomplete keys.
    const Case cases[] = {
        {keyStringOfCode("F11", false), false, true},
        {keyStringOfCode("F11", false), true, false},
        {keyStringOfCode("Escape", false), true, false},
        {keyStringOfCode("Escape", false), false, std::nullopt},
        {keyStringOfCode("F12", false), false, std::nullopt},
        {keyStringOfCode("F10", false), true, std::nullopt},
        {"e", true, std::nullopt},
        {"\xFF", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fullscreenAfterKey(c.key, c.fullscreen), c.after)
            << testing::PrintToString(c.key) << (c.fullscreen ? " in fullscreen" : " in a window");
}

}  // namespace
