#ifndef MOUNDRY_GEOMETRY_MACHINECLEARANCE_H
#define MOUNDRY_GEOMETRY_MACHINECLEARANCE_H

#include "geometry/MachineShape.h"

#include <cmath>
#include <string>
#include <vector>

// A machine's parts where they stand now.
struct PosedMachine {
    const MachineShape* shape;
    std::vector<RigidPose> poses;  // one per part of the shape

    // The triangles of part `part` where it stands, three corners each.
    std::vector<Point3> worldCorners(std::size_t part) const;
};

// How near clearanceBetween comes to the exact distance, in world units.
constexpr double ClearanceAccuracy = 2e-5;

// How far apart two machines' drawn surfaces are.
struct Clearance {
    double distance = 0;     // world units; 0 when they clash
    Point3 nearest[2] = {};  // on the first machine, on the second (world); when
                             // they clash, both a point where they meet
    bool clash = false;      // the surfaces touch or cross
    std::string parts[2];    // the parts the distance is between, or the first
                             // pair of parts found to clash
    // When they clash, every part of each machine that touches the other,
    // as indices in its shape's parts, in rising order.
    std::vector<std::size_t> clashing[2];
};

// The least distance between the two machines' triangles, by the collision
// library. Whether they clash is found between their bodies' trees; when
// they clash, the parts named are the first clashing pair found, in the
// machines' order of bodies and of parts. Otherwise the distance is found
// between their pieces (MachineShape::pieces), nearest first by the spheres
// round them; a pair of pieces that cannot come nearer than the least
// distance found is not looked at, and one whose convex hulls settle it
// needs no search of its triangles. The distance keeps within 2e-5 units of
// the exact one (ClearanceAccuracy), and the nearest points within 1e-5 of
// the surfaces. With `below`, only a clearance less than that is worked out:
// when there is none, the distance is infinite.
//
// With ClashParts::First, a clash stops at the first pair of crossing
// triangles found: `parts` and `clashing` name that one pair, and `nearest`
// is where it meets. Where two machines cross deep, finding every crossing
// pair costs milliseconds; a machine moved by the mouse needs only that they
// clash.
enum class ClashParts { Every, First };
Clearance clearanceBetween(const PosedMachine& a, const PosedMachine& b, double below = HUGE_VAL,
                           ClashParts clashParts = ClashParts::Every);

// The first point a ray from `origin` along `direction` meets on a machine's
// triangles: `along` is the ray's parameter there (in lengths of
// `direction`), `part` the part's name. `hit` is false when it meets none.
struct RayHit {
    bool hit = false;
    double along = 0;
    std::string part;
};
RayHit rayHit(const PosedMachine& machine, const Point3& origin, const Point3& direction);

#endif
