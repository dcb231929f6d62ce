/*
 * Keeps the layers sorted by rank on insertion, so drawing is a single pass.
 */
#include "host/ViewLayers.h"

#include <utility>

void ViewLayers::add(int rank, std::function<bool()> active, Draw draw, bool inPictures) {
    auto at = layers.begin();
    while (at != layers.end() && at->rank <= rank) ++at;
    layers.insert(at, {rank, std::move(active), std::move(draw), inPictures});
}

void ViewLayers::draw(int width, int height, bool forPicture) const {
    // The picture test comes first, so a layer left out is not even asked whether it is active.
    for (const Layer& layer : layers)
        if ((layer.inPictures || !forPicture) && layer.active()) layer.draw(width, height);
}
