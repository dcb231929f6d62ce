#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKFRAME_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKFRAME_H

#include <cstddef>
#include <functional>

// The frame a truck is modelled in. Model +X points forward (toward the cab),
// +Y up, +Z across the truck; one model unit is TruckScale world units.
constexpr float TruckScale = 4;

class TruckFrame {
public:
    // Calls drawParts(normalLength) with the model origin stood at world
    // (x, y, z), scaled by TruckScale and turned by heading degrees about +Y,
    // so model +X points along world (cos heading, 0, -sin heading). The
    // normal length is TruckScale - 1 = 3, which the scale of 4 brings to
    // 0.75 in eye space: nothing renormalises it, which gives the trucks
    // their slightly darker shading. The modelview matrix is as found
    // afterwards.
    template <typename DrawParts>
    static void draw(float x, float y, float z, float heading, DrawParts&& drawParts) {
        drawParts(open(x, y, z, heading));
        close();
    }

private:
    static float open(float x, float y, float z, float heading);
    static void close();
};

// The wheel centres stand 1.5 above the model origin, one row at z = +2.1 and
// one at z = -2.1, just outside the body's faces at z = +-2. Calls
// drawWheel() with the origin on each centre in turn, axle by axle front to
// back, the +2.1 row first; the modelview matrix is as found afterwards.
void placeWheels(const double* axleX, int axleCount, const std::function<void()>& drawWheel);

template <std::size_t N>
void placeWheels(const double (&axleX)[N], const std::function<void()>& drawWheel) {
    placeWheels(axleX, int(N), drawWheel);
}

#endif
