#ifndef MOUNDRY_GEOMETRY_MACHINEFOOTPRINT_H
#define MOUNDRY_GEOMETRY_MACHINEFOOTPRINT_H

#include "render/Point3.h"

#include <vector>

struct PosedMachine;

// Where a machine stands on the ground, seen from straight above: the
// outline of the union of every triangle it draws, dropped onto the ground.
// It follows the machine in, so it is concave wherever the machine is (the
// gap between a crawler's tracks seen from above is covered by its body, the
// notch behind a bucket is not); a hole inside it (a ring of parts round an
// empty middle) is left out, so the middle counts as the machine's. Parts
// that do not overlap from above give outlines of their own.
//
// The plan draws it, the zones close their arcs with it and the drawings
// write it: each takes it from here, worked out from the captured geometry
// (geometry/SiteGeometry), never from a copy of a machine's dimensions.
class MachineFootprint {
public:
    // The footprint of the machine where it stands.
    static MachineFootprint of(const PosedMachine& machine);
    // The footprint of these triangles (three corners each, in the world);
    // their heights are dropped.
    static MachineFootprint ofTriangles(const std::vector<Point3>& corners);

    // Each outline's corners on the ground (y = 0), not repeating the first
    // at the end, turning from +X towards +Z (clockwise seen from above with
    // north, -Z, up). Corners on a straight run are left out.
    std::vector<std::vector<Point3>> outlines;

    // Whether the ground point (x, z) lies inside an outline (on one counts).
    bool holds(double x, double z) const;
    // The area inside the outlines, in square world units.
    double area() const;
};

#endif
