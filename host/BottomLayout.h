#ifndef MOUNDRY_HOST_BOTTOMLAYOUT_H
#define MOUNDRY_HOST_BOTTOMLAYOUT_H

#include <cstddef>
#include <functional>
#include <vector>

// The bottom of the site view, shared by whatever is drawn there. Each
// band takes a place at a rank its owner names for itself, so that this
// layout knows no band by name; the places that are shown now stack upward
// from the view's bottom edge, lower ranks nearer it, so they never draw over
// each other. A place shown alone sits on the bottom edge.
class BottomLayout {
public:
    // A band of the view in GL's pixels: x and y from the bottom left.
    struct Band {
        int x, y, width, height;
    };
    using Place = std::size_t;

    // Takes a place; `height` says how tall it is now, 0 while not shown.
    Place add(int rank, std::function<int()> height);

    // Where the place is drawn now in a view `viewWidth` wide: above every
    // shown place of lower rank (or of its rank, taken earlier).
    Band band(Place place, int viewWidth) const;

    // How tall the shown places of ranks below `rank` stand together: what
    // a panel that must keep clear of them leaves free at the bottom.
    int heightBelow(int rank) const;

private:
    struct Entry {
        int rank;
        std::function<int()> height;
    };
    std::vector<Entry> entries;
};

#endif
