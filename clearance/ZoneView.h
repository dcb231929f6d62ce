#ifndef MOUNDRY_CLEARANCE_ZONEVIEW_H
#define MOUNDRY_CLEARANCE_ZONEVIEW_H

#include "geometry/MachineZones.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class Machine;
class SiteHost;
struct MovedMachine;

// The machines' zones on the ground (Z, Shift+Z): for the chosen machine,
// or for every machine, its tail swing and its working reach as lines on
// the ground, and round the reach, when the site keeps a margin, the
// exclusion zone as a dashed line. Where a shown machine's exclusion zone
// overlaps another machine's (shown or not), the ground they share is
// hatched and a notice names the two. While a machine is moved by a drag
// (MovedMachine), its footprint and its zones show as well, and go with
// the drag's end. A machine's zones are worked out the first time they are
// shown and kept until its joints' ranges change; they are placed again
// where it stands whenever it moves. Within a drag, a move or a turn on the
// ground alone (X, Z and Orientation, the joints as they were) carries the
// placement worked out at the drag's first frame, footprint and all, as the
// machine's drawing carries the machine, rather than working it out again.
class ZoneView {
public:
    enum Scope { Hidden, ChosenMachine, EveryMachine };

    // Z, Shift+Z and the layer over the view.
    void attach(SiteHost& host);

    // Shows the zones for `scope`, or hides them when they show that scope
    // already; then asks the view to redraw.
    void toggle(SiteHost& host, Scope scope);
    // Whether the layer draws: zones shown by Z or a machine being moved.
    bool active() const;

    // Before a frame that shows them, outside the draw pass, a GL context
    // current: works out the zones not worked out yet and places them where
    // the machines stand. A machine that cannot be read hides the zones,
    // saying why.
    void prepare(SiteHost& host);
    // In the draw pass, with the camera's modelview current.
    void draw() const;

    // One shown machine's zones where it stands.
    struct Placed {
        std::size_t machine;  // in the site's list
        MachineZones::Placed zones;
        GroundOutlines exclusion;  // the reach grown by the margin
        bool margin = false;       // whether the exclusion has a margin of its own
        GroundOutlines footprint;  // where it stands, drawn while it is moved
        bool moved = false;        // the machine a drag is moving
    };
    // The ground two machines' exclusion zones share, one of them shown.
    struct Overlap {
        std::size_t first, second;  // in the site's list, first < second
        GroundOutlines ground;
    };

    Scope shown = Hidden;
    std::vector<Placed> placed;
    std::vector<Overlap> overlaps;

    // The zones of the machine, worked out now when they were not yet or
    // its joints' ranges have changed since. A GL context must be current.
    const MachineZones& zonesOf(SiteHost& host, Machine& machine);

    // The corners of a closed outline on the ground that draw it within
    // `tolerance` world units of every corner (all of them for 0).
    static std::vector<Point3> thinned(const std::vector<Point3>& outline, double tolerance);

    // Whether the machine (in the site's list) has its zones shown: by Z,
    // or while a drag moves it.
    bool showsMachine(const SiteHost& host, std::size_t machine) const;

private:
    struct Kept {
        MachineZones zones;
        unsigned long reading = 0;  // the pose reading `placed` is for
        double margin = -1;
        Placed placed;
        // The placement last worked out afresh and the parameters it was
        // worked out for: every carry starts from it, so carries do not add
        // up over a long drag. Empty parameters: none to carry.
        Placed worked;
        std::vector<float> workedFor;
        unsigned long workedInMove = 0;  // the drag it was worked out in
    };
    // Carries the kept placement to where the machine stands now, while a
    // drag moves it; false when it has to be worked out again (another
    // machine or drag, a joint moved, the margin changed).
    bool carry(Kept& k, const Machine& machine, double margin) const;
    // What `placed` and `overlaps` were worked out from: the machines, their
    // poses (the geometry's readings), the margin, what is shown, the chosen
    // and the moved machine. A frame where none of it changed keeps them.
    struct Basis {
        bool kept = false;
        std::vector<const Machine*> machines;
        std::vector<unsigned long> readings;
        double margin = -1;
        Scope shown = Hidden;
        const Machine* chosen = nullptr;
        const Machine* moved = nullptr;
        unsigned long moves = 0;
    };
    bool sameBasis(const SiteHost& host, const std::vector<unsigned long>& readings,
                   double margin) const;
    void keepBasis(SiteHost& host, double margin);

    // Lays out what draw() draws from `placed` and `overlaps`: every
    // outline's corners in one array, thinned to `tolerance` world units,
    // and the overlaps' hatch as lines, so a frame only hands GL the
    // arrays.
    void layOut(double tolerance);
    double laidOutTo = -1;  // the tolerance laid out to
    struct Loops {
        std::size_t first = 0, count = 0;  // a run of `loops`
    };
    struct DrawnZones {
        Loops tail, reach, exclusion;
    };
    std::vector<float> corners;              // x, y, z of every outline's corners
    std::vector<std::pair<int, int>> loops;  // each outline: its first corner and count
    std::vector<DrawnZones> drawn;           // one for each of `placed`
    std::vector<float> hatching;             // the overlaps' hatch, two corners a line

    Basis basis;
    std::map<const Machine*, Kept> kept;
    const MovedMachine* moved = nullptr;
    std::string toldOverlaps;      // the last notice of overlaps, so it is told once
    unsigned long toldInMove = 0;  // the move whose overlaps were told, with Z off
};

#endif
