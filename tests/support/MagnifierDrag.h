// The magnifier mode's choices on every platform end on the pictures of one walk: the mode
// turned on, the object dragged by its trunk from the start position to 60 px before the lens
// (inside the focal length of 120, where only the mode lets it stand), the mode turned off
// again. The headless program plays the same walk for the pictures they must show.
#pragma once

#include <cstdint>

#include "platform/headless/HeadlessBackend.h"
#include "tests/support/HeadlessPicture.h"

inline constexpr Point magnifierDragFrom{100, 120};
inline constexpr Point magnifierDragTo{340, 120};
inline constexpr int magnifierDragSteps = 8;

// The drag on the headless backend, from virtual time atMs on, a move every 20 ms.
inline void magnifierDrag(HeadlessBackend& b, std::uint64_t atMs)
{
    const Point from = magnifierDragFrom;
    const Point to = magnifierDragTo;
    b.setMouse({from.x, from.y, 0, 1, 0}, atMs);
    for (int i = 1; i <= magnifierDragSteps; ++i)
        b.moveMouse(from.x + (to.x - from.x) * i / magnifierDragSteps,
                    from.y + (to.y - from.y) * i / magnifierDragSteps, atMs + 20u * static_cast<unsigned>(i));
    b.setMouse({to.x, to.y, 0, 0, 0}, atMs + 20u * (magnifierDragSteps + 1));
}

// The mode on by its key, then the drag.
inline void magnifierOnThenDrag(HeadlessBackend& b)
{
    b.typeKey("m", 0);
    magnifierDrag(b, 1000);
}

// That, and the mode off again.
inline void magnifierOnDragOff(HeadlessBackend& b)
{
    magnifierOnThenDrag(b);
    b.typeKey("m", 3000);
}
