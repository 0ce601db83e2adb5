// The fullscreen rule of the platforms whose window the program owns (desktop, Windows): F11
// switches fullscreen on and off, Escape leaves it. Each backend applies the answer to its own
// window; both keys still reach the program as every other key does, and a backend asks only
// for a key's first press, never for its auto-repeats.
#pragma once

#include <optional>
#include <string_view>

// Whether the window should be fullscreen after the key (a key string of the shared key
// table, KeyTable.h), or nothing when the key leaves it as it is.
std::optional<bool> fullscreenAfterKey(std::string_view key, bool fullscreen);
