/*
 * Draws the site as a plan to scale: a grid in site coordinates, the machines' footprints and
 * names, a scale bar and a north arrow. attach() must run first, as the other methods work through
 * the host it stores; it registers the key, the pointer handler and the view layer. The layer's
 * prepare() refreshes the kept footprints, which draw() projects to pixels and handle() tests
 * clicks against. Zoom, pan and the shown flag live in the site's PlanSight, which handle() and
 * toggle() change before asking for a redraw.
 */
#include "plan/PlanView.h"

#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "plan/PlanGrid.h"
#include "render/PlanSight.h"
#include "render/ViewOverlay.h"
#include "render/ViewProjection.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace {

constexpr KeyHelp PlanKeyHelp{"Keys", "N",
                              "the plan, to scale (wheel: zoom at the pointer, middle-drag: pan)"};

// The wheel's step, as the world camera's.
constexpr double ZoomStep = 1.1;
// Where the scale bar and the north arrow stand, from the view's corners,
// and how long the bar is at most, in pixels.
constexpr int Inset = 16;
constexpr int ArrowLength = 36;
constexpr double LongestBar = 160;
constexpr int LabelSize = 12;
// Above every band of the bottom layout.
constexpr int AllBands = 1 << 20;

const GLfloat GridColour[] = {0.55f, 0.6f, 0.75f};
const GLfloat FootprintColour[] = {1, 0.85f, 0.2f};
const GLfloat TextColour[] = {1, 1, 1};

}  // namespace

void PlanView::attach(SiteHost& site) {
    host = &site;
    host->shortcuts.add('n', 0, PlanKeyHelp, [this] { toggle(); });
    host->pointer.add([this](int event) { return handle(event); });
    // A viewpoint chosen with its button is shown in its own camera.
    host->site.changed.connect([this](SiteChange change) {
        PlanSight& sight = host->site.planSight();
        if (change.touches(SiteChange::Viewpoint)) sight.shown = false;
    });
    host->layers.add(
        ViewLayers::World, [this] { return host->site.planSight().shown; },
        [this](int width, int height) { draw(width, height); }, true, [this] { prepare(); });
    host->services.offer(*this);
}

// The wanted state is read before reset() and written after it, so it holds whatever reset() does
// to the flag. Zoom and pan are not carried over from one showing to the next.
void PlanView::toggle() {
    PlanSight& sight = host->site.planSight();
    const bool show = !sight.shown;
    sight.reset();
    sight.shown = show;
    host->redrawView();
}

double PlanView::north() const {
    return host->site.plan().north;
}

// Keeps one footprint per posed machine and works it out again only when that machine's reading
// number has changed: readings going from 4, 7 to 4, 8 recompute the second footprint alone.
void PlanView::prepare() {
    const std::vector<Machine*>& machines = host->site.machines();
    try {
        SiteGeometry& geometry = siteGeometry(*host);
        const std::vector<PosedMachine>& posed = geometry.pose(machines);
        const std::vector<unsigned long>& readings = geometry.poseReadings();
        // A different number of machines drops every kept footprint, since the entries are matched
        // by index alone.
        if (kept.size() != posed.size()) {
            kept.assign(posed.size(), MachineFootprint());
            keptReadings.assign(posed.size(), 0);
        }
        for (std::size_t i = 0; i < posed.size(); ++i) {
            if (keptReadings[i] == readings[i]) continue;
            kept[i] = MachineFootprint::of(posed[i]);
            keptReadings[i] = readings[i];
        }
    } catch (const std::exception& error) {
        // The plan still shows the site and its grid; only the footprints
        // are missing, and the notice says why.
        kept.assign(machines.size(), MachineFootprint());
        // The readings are forgotten along with the footprints. Otherwise a machine whose reading
        // had not changed would keep its empty footprint after the geometry can be had again.
        keptReadings.assign(machines.size(), 0);
        host->showNotice(std::string("The footprints cannot be shown: ") + error.what());
    }
}

// Returns 1 for an event it used and 0 for one it leaves to others. While the plan is hidden it
// leaves them all; while it is shown it takes every press, drag and release, even a click that
// hits no machine.
int PlanView::handle(int event) {
    PlanSight& sight = host->site.planSight();
    if (!sight.shown) return 0;
    const int width = host->viewWidth(), height = host->viewHeight();
    const int x = Fl::event_x(), y = Fl::event_y();
    switch (event) {
    case FL_MOUSEWHEEL:
        if (Fl::event_dy() == 0) return 0;
        // The two factors are inverses, so one notch up and one notch down multiply to 1 and bring
        // the scale back.
        sight.zoomAbout(x, y, Fl::event_dy() < 0 ? 1 / ZoomStep : ZoomStep, width, height, north());
        host->redrawView();
        return 1;
    case FL_PUSH:
        // Set on every press, so pressing another button in the middle of a pan ends it.
        panning = Fl::event_button() == FL_MIDDLE_MOUSE;
        lastX = x, lastY = y;
        if (Fl::event_button() == FL_LEFT_MOUSE) {
            // The machine whose footprint is under the pointer; nearest the
            // end of the list first, as the later one is drawn over.
            const Point3 at = sight.ground(x, y, width, height, north());
            const std::vector<Machine*>& machines = host->site.machines();
            // Counts an unsigned index down: three machines give 2, 1, 0, and none skips the loop.
            // The smaller size is the bound because the kept footprints date from the last
            // prepare() and the list may have changed since.
            for (std::size_t i = std::min(kept.size(), machines.size()); i-- > 0;)
                if (kept[i].holds(at.x, at.z)) {
                    host->chooseMachine(machines[i]);
                    break;
                }
        }
        return 1;
    case FL_DRAG:
        if (panning) {
            // The pan takes the movement since the last event, not since the press, so the
            // position has to be moved on after each step.
            sight.pan(x - lastX, y - lastY, width, height, north());
            lastX = x, lastY = y;
            host->redrawView();
        }
        return 1;
    case FL_RELEASE: panning = false; return 1;
    default: return 0;
    }
}

void PlanView::draw(int width, int height) const {
    const Site& site = host->site;
    const PlanSight& sight = site.planSight();
    const SiteUnit& unit = site.unit();
    const PlanSettings& place = site.plan();
    const ViewProjection view = sight.projection(width, height, north());
    const double perPixel = sight.unitsPerPixel(width, height);
    const double unitsPerPixel = unit.fromWorld(perPixel);  // in the site's unit

    // The site's coordinates (easting, northing) of the view's corners: the
    // view is turned so that they run along its sides.
    WindowPixel origin{};
    // The world's origin is the anchor between pixels and site coordinates: it stands at the
    // plan's easting and northing. If it falls at column 400 with easting 1000 and 0.5 units per
    // pixel, column 500 is easting 1050.
    view.project({0, 0, 0}, origin);
    auto eastingAt = [&](double px) { return place.easting + (px - origin.x) * unitsPerPixel; };
    auto northingAt = [&](double py) { return place.northing + (py - origin.y) * unitsPerPixel; };
    // The inverses of the two above: easting 1050 goes back to column 500.
    auto columnOf = [&](double e) { return origin.x + (e - place.easting) / unitsPerPixel; };
    auto rowOf = [&](double n) { return origin.y + (n - place.northing) / unitsPerPixel; };
    // The step comes from the width and serves both directions, so the grid is square; a view
    // taller than wide can therefore have more lines across its height. A width of 800 pixels at
    // 0.5 units is 400 units, which gives a step of 50 and labels without decimals.
    const double step = PlanGrid::step(width * unitsPerPixel);
    const int decimals = PlanGrid::decimals(step);
    const std::vector<double> eastings = PlanGrid::lines(eastingAt(0), eastingAt(width), step);
    const std::vector<double> northings = PlanGrid::lines(northingAt(0), northingAt(height), step);

    // Each footprint's corners in the view's pixels, and where its name goes.
    std::vector<std::vector<float>> outlines;
    std::vector<PlacedWords> names;
    const std::vector<Machine*>& machines = host->site.machines();
    for (std::size_t i = 0; outlined && i < std::min(kept.size(), machines.size()); ++i) {
        // Starts below zero so that an outline whose box has no area still places the name, while
        // a machine without outlines gets none.
        double largest = -1;
        float labelX = 0, labelY = 0;
        for (const std::vector<Point3>& outline : kept[i].outlines) {
            std::vector<float> pixels;
            float low[2] = {1e30f, 1e30f}, high[2] = {-1e30f, -1e30f};
            for (const Point3& corner : outline) {
                WindowPixel pixel{};
                view.project(corner, pixel);
                pixels.push_back(float(pixel.x));
                pixels.push_back(float(pixel.y));
                low[0] = std::min(low[0], float(pixel.x)),
                high[0] = std::max(high[0], float(pixel.x));
                low[1] = std::min(low[1], float(pixel.y)),
                high[1] = std::max(high[1], float(pixel.y));
            }
            // Size here is the area of the outline's bounding box in pixels. The name goes to the
            // middle of the largest box, and the first one wins a tie.
            const double size = double(high[0] - low[0]) * double(high[1] - low[1]);
            if (size > largest) {
                largest = size;
                labelX = (low[0] + high[0]) / 2;
                labelY = (low[1] + high[1]) / 2;
            }
            outlines.push_back(std::move(pixels));
        }
        if (largest >= 0) names.push_back({machines[i]->name.c_str(), labelX, labelY, TextColour});
    }

    // Positions in here are pixels with y counted up from the bottom: the scale bar sits near 0
    // and the arrow near height.
    drawOverView(width, height, [&] {
        glLineWidth(1);
        glColor3fv(GridColour);
        glBegin(GL_LINES);
        for (const double e : eastings) {
            glVertex2d(columnOf(e), 0);
            glVertex2d(columnOf(e), height);
        }
        for (const double n : northings) {
            glVertex2d(0, rowOf(n));
            glVertex2d(width, rowOf(n));
        }
        glEnd();

        glLineWidth(2);
        glColor3fv(FootprintColour);
        for (const std::vector<float>& pixels : outlines) {
            glBegin(GL_LINE_LOOP);
            // The list holds x and y in turn, so a corner is two entries and the loop steps by
            // two.
            for (std::size_t k = 0; k + 1 < pixels.size(); k += 2)
                glVertex2f(pixels[k], pixels[k + 1]);
            glEnd();
        }

        // The scale bar at the bottom right: the longest round length up to
        // LongestBar pixels, above the bands at the bottom of the view.
        const double barLength = PlanGrid::roundBelow(LongestBar * unitsPerPixel);
        // At 0.5 units per pixel, 160 pixels are 80 units; the round length below that is 50, so
        // the bar is drawn 100 pixels long.
        const double barPixels = barLength / unitsPerPixel;
        const float barX = float(width - Inset - barPixels);
        const float barY = float(Inset + host->bottom.heightBelow(AllBands));
        glBegin(GL_LINES);
        glColor3fv(TextColour);
        glVertex2f(barX, barY);
        glVertex2f(float(barX + barPixels), barY);
        glVertex2f(barX, barY - 4);
        glVertex2f(barX, barY + 4);
        glVertex2f(float(barX + barPixels), barY - 4);
        glVertex2f(float(barX + barPixels), barY + 4);
        glEnd();

        // The north arrow at the top right corner: true north is up.
        const float arrowX = float(width - Inset - 8), arrowTop = float(height - Inset - 16);
        glBegin(GL_TRIANGLES);
        glVertex2f(arrowX, arrowTop);
        glVertex2f(arrowX - 7, arrowTop - ArrowLength);
        glVertex2f(arrowX + 7, arrowTop - ArrowLength);
        glEnd();

        chooseOverlayFont(FL_HELVETICA, LabelSize);
        // All the texts are gathered before any c_str() is taken from them: a later push_back
        // could move the strings and leave earlier pointers dangling.
        std::vector<std::string> texts;
        for (const double e : eastings) texts.push_back(PlanGrid::label(e, decimals));
        for (const double n : northings) texts.push_back(PlanGrid::label(n, decimals));
        // The bar's length is in the site's unit, so it is turned into world units for format(). A
        // bar of 50 needs no decimals, one of 0.5 needs one.
        texts.push_back(unit.format(unit.toWorld(barLength), PlanGrid::decimals(barLength)));
        std::vector<PlacedWords> words = names;
        // Centres the names on their points. It has to come before the other labels are added, as
        // those are placed by their left edge.
        for (PlacedWords& name : words) name.x -= wordsWidth(name.text) / 2;
        // Walks the texts in the order they were pushed: eastings, northings, then the bar. A
        // change to one sequence must be made in the other.
        std::size_t t = 0;
        for (const double e : eastings)
            words.push_back({texts[t++].c_str(), float(columnOf(e)) + 3,
                             float(height - LabelSize - 2), GridColour});
        for (const double n : northings)
            words.push_back({texts[t++].c_str(), 3, float(rowOf(n)) + 3, GridColour});
        words.push_back({texts[t++].c_str(), barX, barY + 6, TextColour});
        words.push_back({"N", arrowX - wordsWidth("N") / 2, arrowTop + 3, TextColour});
        drawWords(words);
    });
}
