#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKFRAME_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKFRAME_H

#include "machines/DrawingRecord.h"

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
    //
    // The push and the transforms go through `drawing`, opening the level
    // `level` of its chain (the truck's own).
    template <typename DrawParts>
    static void draw(DrawingRecord& drawing, const char* level, float x, float y, float z,
                     float heading, DrawParts&& drawParts) {
        drawParts(open(drawing, level, x, y, z, heading));
        drawing.pop();
    }
    // The same with nothing recorded.
    template <typename DrawParts>
    static void draw(float x, float y, float z, float heading, DrawParts&& drawParts) {
        DrawingRecord none;
        draw(none, nullptr, x, y, z, heading, drawParts);
    }

private:
    static float open(DrawingRecord& drawing, const char* level, float x, float y, float z,
                      float heading);
};

// The wheel centres stand 1.5 above the model origin, one row at z = +2.1 and
// one at z = -2.1, just outside the body's faces at z = +-2. Calls
// drawWheel() with the origin on each centre in turn, axle by axle front to
// back, the +2.1 row first; the modelview matrix is as found afterwards.
// Each wheel is a level of `drawing`'s chain, "wheel 1" on.
void placeWheels(DrawingRecord& drawing, const double* axleX, int axleCount,
                 const std::function<void()>& drawWheel);

template <std::size_t N>
void placeWheels(DrawingRecord& drawing, const double (&axleX)[N],
                 const std::function<void()>& drawWheel) {
    placeWheels(drawing, axleX, int(N), drawWheel);
}

// The same with nothing recorded.
template <std::size_t N>
void placeWheels(const double (&axleX)[N], const std::function<void()>& drawWheel) {
    DrawingRecord none;
    placeWheels(none, axleX, int(N), drawWheel);
}

#endif
