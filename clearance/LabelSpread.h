#ifndef MOUNDRY_CLEARANCE_LABELSPREAD_H
#define MOUNDRY_CLEARANCE_LABELSPREAD_H

#include "render/ViewOverlay.h"

#include <cstddef>
#include <vector>

// Moves the boxes up or down so that no two overlap, leaving `gap` pixels
// between two that are moved apart. Each box in turn, in the order given,
// keeps its place when it overlaps none before it, or else takes the nearest
// free place a whole number of steps (its height and the gap) above or below
// it, above first. Boxes that overlap nothing are not moved, and neither are
// the first `fixed` (other texts already written there).
void spreadLabels(std::vector<LabelBox>& boxes, float gap, std::size_t fixed = 1);

// Whether the box overlaps any of the first `count` boxes.
bool overlapsAny(const LabelBox& box, const std::vector<LabelBox>& boxes, std::size_t count);

#endif
