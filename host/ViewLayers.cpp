/*
 * Keeps the layers sorted as they are added, so preparing and drawing are plain walks from front
 * to back.
 */
#include "host/ViewLayers.h"

#include <utility>

void ViewLayers::add(int rank, std::function<bool()> active, Draw draw, bool inPictures,
                     std::function<void()> prepare) {
    // Stepping past equal ranks puts a new layer after those of its own rank: among ranks 0, 10,
    // 10, 20, another 10 goes in at index 3.
    auto at = layers.begin();
    while (at != layers.end() && at->rank <= rank) ++at;
    layers.insert(at, {rank, std::move(active), std::move(draw), inPictures, std::move(prepare)});
}

bool ViewLayers::Layer::keptIn(Frame frame) const {
    if (frame != Screen && !inPictures) return false;
    return frame != Recording || rank == World;
}

void ViewLayers::prepare(Frame frame) const {
    for (const Layer& layer : layers)
        if (layer.prepare && layer.keptIn(frame) && layer.active()) layer.prepare();
}

void ViewLayers::draw(int width, int height, Frame frame) const {
    for (const Layer& layer : layers)
        if (layer.keptIn(frame) && layer.active()) layer.draw(width, height);
}
