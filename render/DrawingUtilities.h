#ifndef MOUNDRY_RENDER_DRAWINGUTILITIES_H
#define MOUNDRY_RENDER_DRAWINGUTILITIES_H

// The shared pieces of the scene, drawn in immediate mode under whatever
// lighting and camera the caller has set up.

// A brown cube of edge `size` centred on (x, y, z), turned by `yaw` degrees
// about its vertical axis. Its unit normals reach the lighting shortened by
// the scale (no renormalisation), so a rock of size 2 is lit at half strength.
void drawCube(float x, float y, float z, float size, float yaw);

// The square ground in the plane y = 0, `size` units across, centred on the
// origin, with `tiles` x `tiles` alternating dark and light grey tiles.
void drawCheckerFloor(float size, int tiles);

// Depth and stencil tests on; from here on every fragment writes 1 into
// stencil bit 0 and none is rejected by the stencil test. Despite the name it
// marks everything drawn after it (the rocks and machines too), not only the
// floor.
void markFloorStencil();

#endif
