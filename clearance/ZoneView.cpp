#include "clearance/ZoneView.h"

#include "clearance/ClearanceKeys.h"
#include "geometry/MachineFootprint.h"
#include "geometry/MovedMachine.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>
#include <GL/glu.h>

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
// The margin's dashes: 8 pixels on, 8 off.
constexpr GLushort Dashes = 0x00FF;

void outline(const GroundOutlines& outlines) {
    for (const std::vector<Point3>& run : outlines) {
        glBegin(GL_LINE_LOOP);
        for (const Point3& p : run) glVertex3d(p.x, Lift, p.z);
        glEnd();
    }
}

// The outlines filled, concave or not, through GLU's tessellator.
void fill(const GroundOutlines& outlines) {
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(glVertex3dv));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 1, 0);
    std::vector<std::vector<GLdouble>> corners;  // kept until the polygon ends
    for (const std::vector<Point3>& run : outlines) {
        corners.emplace_back();
        for (const Point3& p : run) corners.back().insert(corners.back().end(), {p.x, Lift, p.z});
    }
    gluTessBeginPolygon(tess, nullptr);
    for (std::vector<GLdouble>& run : corners) {
        gluTessBeginContour(tess);
        for (std::size_t k = 0; k + 2 < run.size(); k += 3) gluTessVertex(tess, &run[k], &run[k]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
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
    placed.clear();
    overlaps.clear();
    const std::vector<Machine*>& machines = host.site.machines();
    const double margin = host.site.plan().marginWorld();
    try {
        SiteGeometry& geometry = siteGeometry(host);
        const std::vector<PosedMachine>& posed = geometry.pose(machines);
        for (std::size_t i = 0; i < machines.size(); ++i) {
            Machine& machine = *machines[i];
            const MachineZones& zones = zonesOf(host, machine);
            Kept& k = kept[&machine];
            const unsigned long reading = geometry.poseReadings()[i];
            if (k.reading != reading || k.margin != margin) {
                k.placed.machine = i;
                k.placed.zones = zones.place(machine, MachineFootprint::of(posed[i]));
                k.placed.exclusion = MachineZones::grown(k.placed.zones.reach, margin);
                k.placed.margin = margin > 0;
                k.placed.footprint = MachineFootprint::of(posed[i]).outlines;
                k.reading = reading;
                k.margin = margin;
            }
            placed.push_back(k.placed);
            placed.back().moved = &machine == moved->machine;
        }
    } catch (const std::exception& error) {
        placed.clear();
        shown = Hidden;
        host.showNotice(std::string("cannot show the zones: ") + error.what());
        return;
    }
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
    std::vector<Placed> drawn;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (showsMachine(host, i)) drawn.push_back(std::move(placed[i]));
    placed = std::move(drawn);
}

bool ZoneView::showsMachine(const SiteHost& host, std::size_t machine) const {
    return shown == EveryMachine ||
           (moved->machine && host.site.machines()[machine] == moved->machine) ||
           (shown == ChosenMachine && host.site.machines()[machine] == host.site.chosen());
}

void ZoneView::draw() const {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Over the machines, as the clearance's lines are: a zone on the ground
    // stays whole where a machine stands over it.
    glDisable(GL_DEPTH_TEST);
    glColor4fv(OverlapColour);
    for (const Overlap& overlap : overlaps) fill(overlap.ground);
    glDisable(GL_BLEND);
    glLineWidth(LineWidth);
    for (const Placed& p : placed) {
        if (p.moved) {
            glColor3fv(FootprintColour);
            outline(p.footprint);
        }
        glColor3fv(TailColour);
        outline(p.zones.tail);
        glColor3fv(ReachColour);
        outline(p.zones.reach);
        if (p.margin) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, Dashes);
            outline(p.exclusion);
            glDisable(GL_LINE_STIPPLE);
        }
    }
    glPopAttrib();
}
