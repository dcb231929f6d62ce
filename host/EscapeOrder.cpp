/*
 * Sorts the closable things by level as they are added, so closing is one scan from the front that
 * stops at the first open one.
 */
#include "host/EscapeOrder.h"

#include <utility>

void EscapeOrder::add(Level level, std::function<bool()> isOpen, std::function<void()> close) {
    // Passing equal levels keeps the order added: a second Entry put into {Entry, Help} lands at
    // index 1.
    auto at = places.begin();
    while (at != places.end() && at->level <= level) ++at;
    places.insert(at, {level, std::move(isOpen), std::move(close)});
}

bool EscapeOrder::closeInnermost() const {
    for (const Place& place : places) {
        if (!place.isOpen()) continue;
        place.close();
        return true;
    }
    return false;
}

bool EscapeOrder::entryOpen() const {
    for (const Place& place : places)
        if (place.level == Entry && place.isOpen()) return true;
    return false;
}
