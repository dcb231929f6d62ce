#include "clearance/ZoneView.h"

#include "clearance/ClearanceKeys.h"
#include "geometry/MachineFootprint.h"
#include "geometry/MovedMachine.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "render/Angles.h"
#include "render/PlanSight.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr float TailColour[3] = {1, 0.55f, 0.1f};
constexpr float ReachColour[3] = {1, 0.9f, 0.2f};
constexpr float OverlapColour[3] = {1, 0.1f, 0.1f};
// The overlaps' hatch: lines this many pixels apart in the plan; in the
// world view, whose scale changes over the ground and with the camera, this
// many world units apart, about as far apart with the whole floor in view.
constexpr double HatchPixels = 8;
constexpr double HatchWorldSpacing = 5;
// A moved machine's footprint, in the plan's colour for footprints.
constexpr float FootprintColour[3] = {1, 0.85f, 0.2f};
constexpr float LineWidth = 2;
// Just above the ground, so the floor does not hide the lines.
constexpr double Lift = 0.05;
// How far, in pixels, a line drawn in the plan may pass from a corner it
// leaves out.
constexpr double PixelTolerance = 0.25;
// The margin's dashes: 8 pixels on, 8 off.
constexpr GLushort Dashes = 0x00FF;

// The parameters that place a machine on the ground: X, Z and Orientation.
// Every machine's drawing starts by moving to (X, 0, Z) and turning by
// Orientation degrees about +Y, so these carry all its parts rigidly.
constexpr std::size_t GroundParameters = 3;

}  // namespace

void ZoneView::attach(SiteHost& host) {
    host.shortcuts.add('z', 0, ClearanceHelp, [this, &host] { toggle(host, ChosenMachine); });
    host.shortcuts.add('z', FL_SHIFT, ClearanceHelp, [this, &host] { toggle(host, EveryMachine); });
    host.layers.add(
        ViewLayers::World, [this] { return active(); }, [this](int, int) { draw(); }, true,
        [this, &host] { prepare(host); });
    moved = &host.services.shared<MovedMachine>();
    host.services.offer(*this);
}

bool ZoneView::active() const {
    return shown != Hidden || moved->machine;
}

void ZoneView::toggle(SiteHost& host, Scope scope) {
    shown = shown == scope ? Hidden : scope;
    if (shown == Hidden) toldOverlaps.clear();
    host.redrawView();
}

const MachineZones& ZoneView::zonesOf(SiteHost& host, Machine& machine) {
    Kept& k = kept[&machine];
    if (k.zones.ranges != machine.parameterRanges || k.zones.ranges.empty()) {
        const std::vector<Machine*>& machines = host.site.machines();
        const std::vector<PosedMachine>& posed = siteGeometry(host).pose(machines);
        for (std::size_t i = 0; i < machines.size(); ++i)
            if (machines[i] == &machine) k.zones = MachineZones::of(machine, *posed[i].shape);
        k.reading = 0;
        k.workedFor.clear();
    }
    return k.zones;
}

bool ZoneView::carry(Kept& k, const Machine& machine, double margin) const {
    const std::vector<float>& from = k.workedFor;
    const std::vector<float>& to = machine.parameters;
    if (moved->machine != &machine || k.workedInMove != moved->moves || k.margin != margin ||
        from.size() != to.size() || to.size() < GroundParameters ||
        !std::equal(to.begin() + GroundParameters, to.end(), from.begin() + GroundParameters))
        return false;
    // Turned about +Y by the change of heading, as glRotatef turns, about
    // where the machine stood, then moved to where it stands.
    const double turn = (double(to[2]) - double(from[2])) * Pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    auto carried = [&](const Point3& p) {
        const double x = p.x - from[0], z = p.z - from[1];
        return Point3{to[0] + x * c + z * s, p.y, to[1] - x * s + z * c};
    };
    auto carriedAll = [&](GroundOutlines outlines) {
        for (std::vector<Point3>& outline : outlines)
            for (Point3& p : outline) p = carried(p);
        return outlines;
    };
    const Placed& worked = k.worked;
    k.placed.zones.centre = carried(worked.zones.centre);
    k.placed.zones.tail = carriedAll(worked.zones.tail);
    k.placed.zones.reach = carriedAll(worked.zones.reach);
    k.placed.exclusion = carriedAll(worked.exclusion);
    k.placed.footprint = carriedAll(worked.footprint);
    return true;
}

void ZoneView::prepare(SiteHost& host) {
    const std::vector<Machine*>& machines = host.site.machines();
    const double margin = host.site.plan().marginWorld();
    // In the plan a pixel is as long everywhere, so the outlines need no
    // more corners than keep them within a part of one; the world view
    // keeps every corner, some of the ground being near the eye.
    const PlanSight& sight = host.site.planSight();
    const double tolerance =
        sight.shown ? PixelTolerance * sight.unitsPerPixel(host.viewWidth(), host.viewHeight()) : 0;
    try {
        SiteGeometry& geometry = siteGeometry(host);
        const std::vector<PosedMachine>& posed = geometry.pose(machines);
        // A frame for the camera, the plan's grid or a notice alone draws
        // the zones as they were, with no work.
        if (sameBasis(host, geometry.poseReadings(), margin)) {
            if (tolerance != laidOutTo) layOut(tolerance);
            return;
        }
        basis.kept = false;
        placed.clear();
        overlaps.clear();
        for (std::size_t i = 0; i < machines.size(); ++i) {
            Machine& machine = *machines[i];
            const MachineZones& zones = zonesOf(host, machine);
            Kept& k = kept[&machine];
            const unsigned long reading = geometry.poseReadings()[i];
            if ((k.reading != reading || k.margin != margin) && !carry(k, machine, margin)) {
                const MachineFootprint footprint = MachineFootprint::of(posed[i]);
                k.placed.zones = zones.place(machine, footprint);
                k.placed.exclusion = MachineZones::grown(k.placed.zones.reach, margin);
                k.placed.margin = margin > 0;
                k.placed.footprint = footprint.outlines;
                k.worked = k.placed;
                k.workedFor = machine.parameters;
                k.workedInMove = moved->moves;
            }
            k.reading = reading;
            k.margin = margin;
            k.placed.machine = i;
            placed.push_back(k.placed);
            placed.back().moved = &machine == moved->machine;
        }
    } catch (const std::exception& error) {
        placed.clear();
        overlaps.clear();
        layOut(tolerance);
        shown = Hidden;
        host.showNotice(std::string("cannot show the zones: ") + error.what());
        return;
    }
    keepBasis(host, margin);
    // Each move with Z off tells its overlaps afresh, as Z shown again does.
    if (shown == Hidden && toldInMove != moved->moves) {
        toldOverlaps.clear();
        toldInMove = moved->moves;
    }
    // Every pair with a shown machine in it: the chosen machine's zones are
    // held against every other machine's, shown or not.
    std::string told;
    std::size_t pairs = 0;
    for (std::size_t a = 0; a < placed.size(); ++a)
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            if (!showsMachine(host, a) && !showsMachine(host, b)) continue;
            GroundOutlines ground = MachineZones::overlap(placed[a].exclusion, placed[b].exclusion);
            if (ground.empty()) continue;
            if (++pairs == 1) told = machines[a]->name + " and " + machines[b]->name;
            overlaps.push_back({a, b, std::move(ground)});
        }
    if (pairs > 1) told += " and " + std::to_string(pairs - 1) + " more pairs";
    if (told != toldOverlaps && !told.empty()) host.showNotice("exclusion zones overlap: " + told);
    toldOverlaps = told;
    // Only the shown machines' zones are drawn.
    std::vector<Placed> shownZones;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (showsMachine(host, i)) shownZones.push_back(std::move(placed[i]));
    placed = std::move(shownZones);
    layOut(tolerance);
}

bool ZoneView::sameBasis(const SiteHost& host, const std::vector<unsigned long>& readings,
                         double margin) const {
    const std::vector<Machine*>& machines = host.site.machines();
    if (!basis.kept || basis.margin != margin || basis.shown != shown ||
        basis.chosen != host.site.chosen() || basis.moved != moved->machine ||
        basis.moves != moved->moves || basis.readings != readings ||
        basis.machines.size() != machines.size())
        return false;
    for (std::size_t i = 0; i < machines.size(); ++i) {
        if (basis.machines[i] != machines[i]) return false;
        const auto found = kept.find(machines[i]);
        if (found == kept.end() || found->second.zones.ranges != machines[i]->parameterRanges)
            return false;
    }
    return true;
}

void ZoneView::keepBasis(SiteHost& host, double margin) {
    const std::vector<Machine*>& machines = host.site.machines();
    basis.machines.assign(machines.begin(), machines.end());
    basis.readings = siteGeometry(host).poseReadings();
    basis.margin = margin;
    basis.shown = shown;
    basis.chosen = host.site.chosen();
    basis.moved = moved->machine;
    basis.moves = moved->moves;
    basis.kept = true;
}

bool ZoneView::showsMachine(const SiteHost& host, std::size_t machine) const {
    return shown == EveryMachine ||
           (moved->machine && host.site.machines()[machine] == moved->machine) ||
           (shown == ChosenMachine && host.site.machines()[machine] == host.site.chosen());
}

std::vector<Point3> ZoneView::thinned(const std::vector<Point3>& outline, double tolerance) {
    if (tolerance <= 0 || outline.size() < 4) return outline;
    // Each corner kept reaches as far on as it can in one line that passes
    // every corner left out within `tolerance`; the run is closed, so it
    // ends back at its first corner.
    auto within = [&](std::size_t from, std::size_t to) {
        const Point3& a = outline[from];
        const Point3& b = outline[to % outline.size()];
        const double dx = b.x - a.x, dz = b.z - a.z, length = std::hypot(dx, dz);
        for (std::size_t k = from + 1; k < to; ++k) {
            const Point3& p = outline[k];
            const double off = length > 0 ? std::fabs((p.x - a.x) * dz - (p.z - a.z) * dx) / length
                                          : std::hypot(p.x - a.x, p.z - a.z);
            if (off > tolerance) return false;
        }
        return true;
    };
    std::vector<Point3> kept{outline[0]};
    std::size_t from = 0;
    while (from < outline.size()) {
        std::size_t to = from + 1;
        while (to < outline.size() && within(from, to + 1)) ++to;
        if (to < outline.size()) kept.push_back(outline[to]);
        from = to;
    }
    return kept.size() >= 3 ? kept : outline;
}

void ZoneView::layOut(double tolerance) {
    laidOutTo = tolerance;
    corners.clear();
    loops.clear();
    drawn.clear();
    auto add = [this, tolerance](const GroundOutlines& outlines) {
        const Loops run{loops.size(), outlines.size()};
        for (const std::vector<Point3>& outline : outlines) {
            const std::vector<Point3> drawnCorners = thinned(outline, tolerance);
            loops.push_back({int(corners.size() / 3), int(drawnCorners.size())});
            for (const Point3& p : drawnCorners)
                corners.insert(corners.end(), {float(p.x), float(Lift), float(p.z)});
        }
        return run;
    };
    for (const Placed& p : placed)
        drawn.push_back(
            {add(p.zones.tail), add(p.zones.reach), p.margin ? add(p.exclusion) : Loops{}});
    // The hatch is worked out here, when the overlaps or the plan's scale
    // change, never in a frame that only draws it.
    hatching.clear();
    const double spacing =
        tolerance > 0 ? HatchPixels / PixelTolerance * tolerance : HatchWorldSpacing;
    // Where several pairs overlap on the same ground, it is hatched once.
    GroundOutlines hatched;
    for (const Overlap& overlap : overlaps)
        hatched.insert(hatched.end(), overlap.ground.begin(), overlap.ground.end());
    for (const auto& [from, to] : MachineZones::hatch(hatched, spacing))
        hatching.insert(hatching.end(), {float(from.x), float(Lift), float(from.z), float(to.x),
                                         float(Lift), float(to.z)});
}

void ZoneView::draw() const {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    // Over the machines, as the clearance's lines are: a zone on the ground
    // stays whole where a machine stands over it.
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The overlaps' hatch in thin opaque lines, under the zones' own.
    if (!hatching.empty()) {
        glColor3fv(OverlapColour);
        glLineWidth(1);
        glVertexPointer(3, GL_FLOAT, 0, hatching.data());
        glDrawArrays(GL_LINES, 0, GLsizei(hatching.size() / 3));
    }
    glLineWidth(LineWidth);
    glVertexPointer(3, GL_FLOAT, 0, corners.data());
    auto outline = [this](const Loops& run) {
        for (std::size_t k = run.first; k < run.first + run.count; ++k)
            glDrawArrays(GL_LINE_LOOP, loops[k].first, loops[k].second);
    };
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const DrawnZones& zones = drawn[i];
        if (placed[i].moved) {
            // Only while a drag moves the machine: a few corners, given as they are.
            glColor3fv(FootprintColour);
            for (const std::vector<Point3>& run : placed[i].footprint) {
                glBegin(GL_LINE_LOOP);
                for (const Point3& p : run) glVertex3d(p.x, Lift, p.z);
                glEnd();
            }
        }
        glColor3fv(TailColour);
        outline(zones.tail);
        glColor3fv(ReachColour);
        outline(zones.reach);
        if (zones.exclusion.count) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, Dashes);
            outline(zones.exclusion);
            glDisable(GL_LINE_STIPPLE);
        }
    }
    glPopClientAttrib();
    glPopAttrib();
}
