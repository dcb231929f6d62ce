#include "clearance/ZoneView.h"

#include "clearance/ClearanceKeys.h"
#include "geometry/MachineFootprint.h"
#include "geometry/MovedMachine.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "render/PlanSight.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace {

constexpr float TailColour[3] = {1, 0.55f, 0.1f};
constexpr float ReachColour[3] = {1, 0.9f, 0.2f};
constexpr float OverlapColour[4] = {1, 0.1f, 0.1f, 0.3f};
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

// The outlines' inside as triangles (three corners of x, y and z each),
// through GLU's tessellator. The outlines are outer ones, turning one way,
// so where they overlap the inside is their union, shaded once.
std::vector<float> triangles(const GroundOutlines& outlines) {
    struct Tessellation {
        std::vector<float> corners;
        std::deque<std::array<GLdouble, 3>> made;  // corners the tessellator adds
    } tessellation;
    using Callback = _GLUfuncptr;
    GLUtesselator* tess = gluNewTess();
    // With an edge flag callback the tessellator gives separate triangles.
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA,
                    reinterpret_cast<Callback>(+[](GLboolean, void*) {}));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA,
                    reinterpret_cast<Callback>(+[](void* corner, void* data) {
                        const GLdouble* p = static_cast<const GLdouble*>(corner);
                        static_cast<Tessellation*>(data)->corners.insert(
                            static_cast<Tessellation*>(data)->corners.end(),
                            {float(p[0]), float(p[1]), float(p[2])});
                    }));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA,
                    reinterpret_cast<Callback>(
                        +[](GLdouble at[3], void* [4], GLfloat[4], void** made, void* data) {
                            auto& corners = static_cast<Tessellation*>(data)->made;
                            corners.push_back({at[0], at[1], at[2]});
                            *made = corners.back().data();
                        }));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 1, 0);
    std::vector<std::vector<GLdouble>> corners;  // kept until the polygon ends
    for (const std::vector<Point3>& run : outlines) {
        corners.emplace_back();
        for (const Point3& p : run) corners.back().insert(corners.back().end(), {p.x, Lift, p.z});
    }
    gluTessBeginPolygon(tess, &tessellation);
    for (std::vector<GLdouble>& run : corners) {
        gluTessBeginContour(tess);
        for (std::size_t k = 0; k + 2 < run.size(); k += 3) gluTessVertex(tess, &run[k], &run[k]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return std::move(tessellation.corners);
}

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
    }
    return k.zones;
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
            if (k.reading != reading || k.margin != margin) {
                const MachineFootprint footprint = MachineFootprint::of(posed[i]);
                k.placed.machine = i;
                k.placed.zones = zones.place(machine, footprint);
                k.placed.exclusion = MachineZones::grown(k.placed.zones.reach, margin);
                k.placed.margin = margin > 0;
                k.placed.footprint = footprint.outlines;
                k.reading = reading;
                k.margin = margin;
            }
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
    GroundOutlines shaded;
    for (const Overlap& overlap : overlaps)
        for (const std::vector<Point3>& outline : overlap.ground)
            shaded.push_back(thinned(outline, tolerance));
    shading = triangles(shaded);
}

void ZoneView::draw() const {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Over the machines, as the clearance's lines are: a zone on the ground
    // stays whole where a machine stands over it.
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (!shading.empty()) {
        glColor4fv(OverlapColour);
        glVertexPointer(3, GL_FLOAT, 0, shading.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(shading.size() / 3));
    }
    glDisable(GL_BLEND);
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
