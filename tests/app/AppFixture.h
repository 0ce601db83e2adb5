// Fixture for the application core: the program started up to its first frame on the
// headless backend, and helpers that script the input of one loop pass.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "records/BenchState.h"
#include "app/Frame.h"
#include "app/InteractionLoop.h"
#include "tests/support/HeadlessSurface.h"

// The values the interaction loop may change.
struct Movable {
    int objectX;
    int objectHeight;
    int focalLength;
    bool operator==(const Movable&) const = default;
};

inline Movable movable() { return {bench.objectX, bench.objectHeight, bench.focalLength}; }

inline void PrintTo(const Movable& m, std::ostream* os)
{
    *os << "{X " << m.objectX << ", G " << m.objectHeight << ", f " << m.focalLength << "}";
}

class StartedProgram : public HeadlessSurface {
protected:
    static constexpr int leftButton = 1;
    static constexpr int noButton = 0;

    void SetUp() override
    {
        HeadlessSurface::SetUp();
        startProgram();
    }

    std::uint64_t now() { return backend.milliseconds(); }

    // Puts the bench into a state and composes a frame, so that the derived values (and
    // with them the limit of the key "r") belong to that state.
    void setBench(Movable m)
    {
        bench.objectX = m.objectX;
        bench.objectHeight = m.objectHeight;
        bench.focalLength = m.focalLength;
        composeFrame();
    }

    // Pointer inside the clickable area of a control, away from its edges.
    static int middleX(PanelControl control)
    {
        return bench.panel[control].left + bench.panel[control].width / 2;
    }
    static int middleY() { return bench.panelY + 10; }

    bool passWithMouse(int x, int y, int buttons)
    {
        backend.setMouse({x, y, 0, buttons, 0}, now());
        return runLoopPass();
    }
    // The left button held down since the pass before, the pointer moved to (x, y).
    bool heldPass(int x, int y)
    {
        backend.moveMouse(x, y, now());
        return runLoopPass();
    }
    bool clickPass(PanelControl control)
    {
        return passWithMouse(middleX(control), middleY(), leftButton);
    }
    bool keyPass(const std::string& key)
    {
        backend.typeKey(key, now());
        return passWithMouse(700, 200, noButton);
    }
};
