#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKFRAME_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKFRAME_H

#include <cstddef>
#include <functional>

// The frame a truck is modelled in. Model +X points forward (toward the cab),
// +Y up, +Z across the truck; one model unit is TruckScale world units.
constexpr float TruckScale = 4;

// Opens the truck frame and returns the normal length its parts are drawn
// with (TruckScale - 1 = 3):
// 1. push the modelview;
// 2. stand the model origin at (x, y, z);
// 3. scale by TruckScale;
// 4. turn by heading degrees about +Y, so model +X points along world
//    (cos heading, 0, -sin heading).
// Every openTruckFrame is closed by one closeTruckFrame.
float openTruckFrame(float x, float y, float z, float heading);

// Pops what openTruckFrame pushed.
void closeTruckFrame();

// The wheel centres stand 1.5 above the model origin, one row at z = +2.1 and
// one at z = -2.1, just outside the body's faces at z = +-2. For the +2.1
// row and then the -2.1 row, for each axle front to back: push, move to
// (axleX, 1.5, z), drawWheel(), pop.
void placeWheels(const double* axleX, int axleCount, const std::function<void()>& drawWheel);

template <std::size_t N>
void placeWheels(const double (&axleX)[N], const std::function<void()>& drawWheel) {
    placeWheels(axleX, int(N), drawWheel);
}

#endif
