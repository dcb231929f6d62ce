#ifndef MOUNDRY_CLEARANCE_LABELSPREAD_H
#define MOUNDRY_CLEARANCE_LABELSPREAD_H

#include <vector>

// A text's box over the view, in the view's pixels: its lower left corner
// and its size.
struct LabelBox {
    float x, y, width, height;
};

// Moves the boxes up or down so that no two overlap, leaving `gap` pixels
// between two that are moved apart. Each box in turn, in the order given,
// keeps its place when it overlaps none before it, or else takes the nearest
// free place a whole number of steps (its height and the gap) above or below
// it, above first. Boxes that overlap nothing are not moved.
void spreadLabels(std::vector<LabelBox>& boxes, float gap);

#endif
