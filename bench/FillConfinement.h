// Keeps a figure's fill inside its figure. The surface floods everything 4-connected to the
// seed, so a seed outside the outline colours the whole bench. A fill is made only when its
// seed pixel lies strictly inside the outline: inside the polygon of the outline's rounded
// corners (the pixels the surface rounds the stroke ends to) and not on its edges. A seed on
// an edge is skipped here; the surface would fill nothing from it anyway.
//
// For every ordinary size the seed lies well inside and the fill is made. The rule skips only
// small figures: the object crown up to height 5, and at some positions the image crown up to
// height 9 and the image trunk at heights 11 to 19. Each skipped fill would either have
// coloured nothing (seed on the outline) or escaped the figure.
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
