/*
 * Finds the pressed key in a small rule table and answers with the opposite state if its rule acts
 * in the current one.
 */
#include "platform/common/FullscreenKey.h"

#include <array>

namespace {

struct FullscreenRule {
    std::string_view key;
    bool actsWhenWindowed;
    bool actsWhenFullscreen;
};

// Each rule switches the state when it acts.
constexpr std::array<FullscreenRule, 2> rules = {{
    {"\xFF\x85", true, true},   // F11
    {"\x1B", false, true},      // Escape
}};

}  // namespace

std::optional<bool> fullscreenAfterKey(std::string_view key, bool fullscreen)
{
    for (const FullscreenRule& rule : rules) {
        if (rule.key != key) continue;
        if (fullscreen ? rule.actsWhenFullscreen : rule.actsWhenWindowed) return !fullscreen;
        // Escape in a window ends here, so it can't switch fullscreen on.
        return std::nullopt;
    }
    return std::nullopt;
}
