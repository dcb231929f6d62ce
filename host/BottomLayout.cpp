/*
 * Works out where each place sits by adding up heights asked for at call time, so a place that
 * reports 0 takes no room and nothing needs updating when one is shown or hidden.
 */
#include "host/BottomLayout.h"

#include <utility>

BottomLayout::Place BottomLayout::add(int rank, std::function<int()> height) {
    entries.push_back({rank, std::move(height)});
    // The index serves as the handle; entries are never removed or reordered, so it stays valid.
    return entries.size() - 1;
}

BottomLayout::Band BottomLayout::band(Place place, int viewWidth) const {
    const Entry& entry = entries.at(place);
    int below = 0;
    for (Place other = 0; other < entries.size(); ++other) {
        const Entry& under = entries[other];
        if (under.rank < entry.rank || (under.rank == entry.rank && other < place))
            below += under.height();
    }
    return {0, below, viewWidth, entry.height()};
}

int BottomLayout::heightBelow(int rank) const {
    int height = 0;
    for (const Entry& entry : entries)
        if (entry.rank < rank) height += entry.height();
    return height;
}
