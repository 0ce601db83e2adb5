// Keeps a figure's fill inside its figure. The surface floods everything 4-connected to the
// seed, so a seed outside the outline colours the whole bench. A fill is made only when its
// seed pixel lies strictly inside the outline: inside the polygon of the outline's rounded
// corners (the pixels the surface rounds the stroke ends to) and not on its edges. A seed on
// an outline pixel is left to the surface, which fills nothing there.
//
// For every ordinary size the seed lies well inside and the fill is made; the rule skips the
// degenerate cases: the object crown at heights up to 4, the image crown at heights up to
// about 3, where the seed falls below the tip.
#pragma once

#include <span>

#include "bench/TreeFigure.h"

// The closed ring of corner pixels of an outline: start, then every stroke end.
using OutlineCorners = FixedList<Pixel, 5>;
OutlineCorners outlineCorners(const Outline& strokes);
// True when point lies inside the ring and on none of its edges.
bool strictlyInside(std::span<const Pixel> ring, Pixel point);
// True when the fill's seed pixel lies strictly inside the outline the strokes draw.
bool fillConfined(const Outline& strokes, const FillCall& fill);
