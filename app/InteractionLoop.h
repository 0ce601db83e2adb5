// The interaction loop: one key and one mouse state per pass, the keyboard commands, the
// panel control under the pointer, a new frame when the pass may have changed the bench.
#pragma once

// Runs passes until one ends with the key "e".
void runInteractionLoop();
// One pass; true when the loop should return.
bool runLoopPass();
