#ifndef MOUNDRY_GEOMETRY_MACHINEZONES_H
#define MOUNDRY_GEOMETRY_MACHINEZONES_H

#include "render/Point3.h"

#include <utility>
#include <vector>

class Machine;
class MachineFootprint;
class MachineShape;

// Outlines on the ground (y = 0), each a closed run of corners.
using GroundOutlines = std::vector<std::vector<Point3>>;

// What a planner keeps clear round a machine: the tail swing, the circle
// that the parts turning with the upper works sweep when no other joint
// moves them (an excavator's house, a crane's turntable), and the working
// reach, the farthest any part the turn carries gets over every joint's
// whole range, both about the turning centre. A machine with no turning
// upper works has no tail swing; its reach is about its own position, and
// its zone is its footprint over its joints' ranges (the blade raised and
// lowered, the bed tipped).
//
// Everything is read from the machine's own drawing: the turning joint is
// the one whose pivot frame turns about the vertical through its origin as
// its parameter changes, and the parts are posed over the joints' ranges
// through readPartPoses. The zones depend on the joints' ranges only, not on
// where the machine stands or how it is posed, so they are worked out once,
// in the machine's own frame (X, Z and Orientation at 0), and placed where
// the machine stands each time they are drawn.
class MachineZones {
public:
    // Works the zones out; the machine's parameters are as found afterwards.
    // A GL context must be current; `shape` is the machine's captured shape.
    static MachineZones of(Machine& machine, const MachineShape& shape);

    bool turns = false;
    // The turning centre on the ground, in the machine's own frame (its
    // position, the origin, when it does not turn).
    Point3 centre{0, 0, 0};
    // The radii, in world units; no tail swing (0) without a turn.
    double tailSwing = 0;
    double reach = 0;
    // Whether the turn's range takes the upper works all the way round.
    bool fullTurn = false;
    // Where the turn is limited, the angles (radians about +Y from +X, in
    // the machine's own frame) each arc is swept between, from <= to.
    double tailFrom = 0, tailTo = 0;
    double reachFrom = 0, reachTo = 0;
    // Without a turn: the footprints over the joints' ranges, united, in
    // the machine's own frame.
    GroundOutlines sweptFootprint;
    // The joint ranges these were worked out over: worked out again only
    // when the machine's ranges differ.
    std::vector<std::pair<float, float>> ranges;

    // The zones where `machine` stands, each arc closed by the machine's
    // footprint there (`footprint`, in the world).
    struct Placed {
        Point3 centre{0, 0, 0};
        GroundOutlines tail;   // empty without a tail swing
        GroundOutlines reach;  // the outer zone: the one a margin grows
    };
    Placed place(const Machine& machine, const MachineFootprint& footprint) const;

    // The outlines grown by `margin` world units all round (round corners);
    // the outlines themselves for a margin of 0.
    static GroundOutlines grown(const GroundOutlines& outlines, double margin);
    // The ground two sets of outlines share; empty when they do not overlap.
    static GroundOutlines overlap(const GroundOutlines& a, const GroundOutlines& b);
    // The hatch of the ground inside the outlines, as a plan marks such an
    // area: parallel lines at 45 degrees to X, `spacing` world units apart,
    // cut where they leave the outlines; two corners each. Outlines that
    // overlap are hatched once where they do. None for a spacing at or
    // below 0.
    static std::vector<std::pair<Point3, Point3>> hatch(const GroundOutlines& outlines,
                                                        double spacing);
};

#endif
