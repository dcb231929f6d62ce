/*
 * Gathers a site's plan drawing as plain lines, points and texts. of() works out footprints,
 * zones, margins and overlaps in world coordinates, and placed() then carries each corner into the
 * plan, so scale, turn and offset are applied once, at the end. The unit's name and scale are set
 * only when the site has a unit.
 */
#include "drawing/PlanDrawing.h"

#include "geometry/MachineClearance.h"
#include "geometry/MachineFootprint.h"
#include "geometry/MachineZones.h"
#include "machines/Machine.h"
#include "scene/Rock.h"

#include <cmath>
#include <ctime>

#ifndef MOUNDRY_VERSION
#define MOUNDRY_VERSION "unknown"
#endif

namespace {

// The floor as the scene draws it: a square of this edge about world (0, 0),
// in this many tiles a side.
constexpr double FloorSize = 200;
constexpr int FloorTiles = 10;
// A rock's edge as the scene draws it, in world units.
constexpr double RockSize = 2;

}  // namespace

// The date is the day in UTC, which near midnight can differ from the local one.
std::string PlanDrawing::today() {
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

Point3 PlanDrawing::placed(const PlanSettings& plan, double x, double z) {
    // On the ground, world -Z is the plan's up and +X its right; true north
    // lies `north` degrees clockwise from -Z, so the plan turns back by it.
    const double length = plan.unit.length();
    const double east = x * length;
    const double up = -z * length;
    const double turn = plan.north * M_PI / 180;
    // With a unit length of 0.5 and north at 90, world (0, -10) has east 0 and up 5 and lands at
    // easting - 5, northing: true north then lies along +X, so -Z points west.
    return {plan.easting + east * std::cos(turn) - up * std::sin(turn),
            plan.northing + east * std::sin(turn) + up * std::cos(turn), 0};
}

PlanDrawing PlanDrawing::of(const std::vector<Machine*>& machines,
                            const std::vector<PosedMachine>& posed, const std::vector<Rock>& rocks,
                            const PlanSettings& plan, const std::string& siteName,
                            const std::string& date) {
    PlanDrawing drawing;
    const SiteUnit& unit = plan.unit;
    if (unit.given()) {
        drawing.unitName = unit.name();
        drawing.metresPerUnit = SiteUnit::metresIn(unit.name());
        drawing.unitNote = "unit: 1 world unit = " + unit.format(1, 3);
    } else {
        drawing.unitNote = "units not set: 1 unit drawn as 1 m";
    }
    drawing.siteName = siteName;
    drawing.program = std::string("Moundry ") + MOUNDRY_VERSION;
    drawing.date = date;
    drawing.setPaper(plan.paper);

    // Ground outlines as the drawing's closed lines.
    const auto lines = [&plan](const GroundOutlines& outlines, bool dashed) {
        std::vector<Line> drawn;
        for (const std::vector<Point3>& outline : outlines) {
            Line line;
            line.closed = true;
            line.dashed = dashed;
            for (const Point3& corner : outline)
                line.points.push_back(placed(plan, corner.x, corner.z));
            drawn.push_back(line);
        }
        return drawn;
    };
    const double margin = plan.marginWorld();
    std::vector<GroundOutlines> exclusions;
    // posed[i] must be the pose of machines[i], in the same order; the loop ends with the shorter
    // list.
    for (std::size_t i = 0; i < machines.size() && i < posed.size(); ++i) {
        Machine& machine = *machines[i];
        const MachineFootprint footprint = MachineFootprint::of(posed[i]);
        const MachineZones::Placed zones =
            MachineZones::of(machine, *posed[i].shape).place(machine, footprint);
        MachinePlan shown;
        shown.name = machine.name;
        shown.centre = placed(plan, zones.centre.x, zones.centre.z);
        shown.footprint = lines(footprint.outlines, false);
        // Tail and reach are drawn solid, and each again dashed, grown by the margin, when there
        // is one.
        for (const GroundOutlines* zone : {&zones.tail, &zones.reach}) {
            if (zone->empty()) continue;
            for (const Line& line : lines(*zone, false)) shown.zones.push_back(line);
            if (margin > 0)
                for (const Line& line : lines(MachineZones::grown(*zone, margin), true))
                    shown.zones.push_back(line);
        }
        // Only the reach counts towards overlaps, not the tail. It stays in world coordinates here
        // because the overlaps are cut before anything is placed.
        exclusions.push_back(margin > 0 ? MachineZones::grown(zones.reach, margin) : zones.reach);
        drawing.machines.push_back(shown);
    }
    // Starting b after a takes each pair once and never a machine with itself: three machines give
    // the pairs 0-1, 0-2 and 1-2.
    for (std::size_t a = 0; a < exclusions.size(); ++a)
        for (std::size_t b = a + 1; b < exclusions.size(); ++b)
            for (const Line& line :
                 lines(MachineZones::overlap(exclusions[a], exclusions[b]), false))
                drawing.overlaps.push_back(line);
    // The ends are placed in the plan, while the text comes from the line's own length, so turning
    // to north or shifting the origin does not alter it.
    for (const DimensionLine& line : plan.dimensions)
        drawing.dimensions.push_back({placed(plan, line.x1, line.z1),
                                      placed(plan, line.x2, line.z2), unit.format(line.length())});
    for (const Rock& rock : rocks) drawing.rocks.push_back(placed(plan, rock.x, rock.z));
    drawing.rockSide = unit.fromWorld(RockSize);

    const double half = FloorSize / 2;
    drawing.floor.closed = true;
    // The corners run round the square in order, so that the closed line does not cross itself.
    const double corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (const auto& corner : corners)
        drawing.floor.points.push_back(placed(plan, corner[0], corner[1]));
    const double step = FloorSize / FloorTiles;
    // Only the inner lines, since the floor's outline already draws the edges: with a step of 20
    // they run from -80 to 80, nine each way.
    for (int k = 1; k < FloorTiles; ++k) {
        const double at = -half + k * step;
        drawing.grid.push_back({{placed(plan, at, -half), placed(plan, at, half)}});
        drawing.grid.push_back({{placed(plan, -half, at), placed(plan, half, at)}});
    }
    return drawing;
}

// Copies the paper's name and its size in millimetres, so the drawing keeps no reference to the
// settings.
void PlanDrawing::setPaper(const Paper& paper) {
    paperName = paper.name();
    paperWidth = paper.widthMm();
    paperHeight = paper.heightMm();
}
