#include "host/ViewLayers.h"

#include <utility>

void ViewLayers::add(int rank, std::function<bool()> active, Draw draw, bool inPictures) {
    auto at = layers.begin();
    while (at != layers.end() && at->rank <= rank) ++at;
    layers.insert(at, {rank, std::move(active), std::move(draw), inPictures});
}

void ViewLayers::draw(int width, int height, Frame frame) const {
    for (const Layer& layer : layers) {
        if (frame != Screen && !layer.inPictures) continue;
        if (frame == Recording && layer.rank != World) continue;
        if (layer.active()) layer.draw(width, height);
    }
}
