#ifndef MOUNDRY_RENDER_DRAWNBOUNDS_H
#define MOUNDRY_RENDER_DRAWNBOUNDS_H

#include "render/SceneBox.h"

#include <functional>

// The world box of everything `draw` sends to GL in world coordinates (the
// points, lines and polygons, before any clipping), read back through GL's
// feedback mode: the extent of a machine as it draws itself, whatever its
// shape. Needs a current GL context. Draws nothing on screen and puts back
// the matrices, the viewport and the render mode.
SceneBox drawnBounds(const std::function<void()>& draw);

#endif
