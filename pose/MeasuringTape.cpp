/*
 * Measures distances on the floor with lines that are kept in the site's plan settings, so they
 * stay visible after the tape is put away. A left press takes hold of a line's end, chooses a line
 * or prepares a new one; motion beyond StillPixels then edits the site's list in place, and the
 * release passes the result to the SiteEditor as one change. The drag keeps a copy of the plan
 * from the press, which endDrag puts back before handing over the new lines and arm(false) puts
 * back to cancel. The chosen line is held as an index, so it has to be dropped or checked wherever
 * the list can shrink.
 */
#include "pose/MeasuringTape.h"

#include "edit/SiteEditor.h"
#include "geometry/MachineClearance.h"
#include "geometry/MachineFootprint.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "pose/WorldCameraView.h"
#include "render/PlanSight.h"
#include "render/ViewOverlay.h"
#include "render/ViewProjection.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace {

constexpr KeyHelp TapeHelp{"Keys", "Q, Shift+Q",
                           "measuring tape (left-drag measures); clear lines"};
constexpr KeyHelp RemoveHelp{"Keys", "Backspace", "remove the chosen line (tape armed)"};

constexpr float LineColour[3] = {1, 0.55f, 0};
constexpr float ChosenColour[3] = {1, 0.2f, 0.8f};
constexpr int LabelSize = 14;
// The lines lie this far above the floor, so that the floor hides none of
// them, and their end ticks reach this far either side, in world units.
constexpr double Lift = 0.05;
constexpr double TickHalf = 0.6;

double pixelDistance(const ViewPixel& a, double x, double y) {
    return std::hypot(a.x - x, a.y - y);
}

// How far the pixel (x, y) lies from the segment between a and b.
double segmentDistance(const ViewPixel& a, const ViewPixel& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double span = dx * dx + dy * dy;
    // The fraction of the way from a to b nearest the pixel, clamped below to the segment. With a
    // (0, 0), b (10, 0) and pixel (13, 4) it is 1.3, clamped to 1, and the distance is 5. A
    // segment seen as a single point gives 0 instead of dividing by zero.
    double t = span > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / span : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

}  // namespace

void MeasuringTape::attach(SiteHost& onHost) {
    host = &onHost;
    editor = &onHost.services.get<SiteEditor>();
    host->shortcuts.add('q', 0, TapeHelp, [this] { arm(!isArmed); });
    host->shortcuts.add('q', FL_SHIFT, TapeHelp, [this] { clearAll(); });
    host->shortcuts.addOptional(FL_BackSpace, 0, RemoveHelp, [this] { return removeChosen(); });
    host->pointer.add([this](int event) { return pointerEvent(event); });
    host->escape.add(
        EscapeLevel, [this] { return isArmed; }, [this] { arm(false); });
    // An undo or any other step during a drag comes after the drag's own.
    host->site.aboutToChange.connect([this] { endDrag(); });
    // An undo may take the chosen line away.
    host->site.changed.connect([this](const SiteChange&) {
        // With three lines and index 2 chosen, a change that leaves two lines drops the choice; an
        // index still within the list is kept.
        if (chosenLine && *chosenLine >= host->site.plan().dimensions.size()) chosenLine.reset();
    });
    // The drag is dropped without endDrag, which would write the old site's plan into the new one.
    host->site.replaced.connect([this] {
        drag.reset();
        chosenLine.reset();
    });
    // Shown while there are lines even if the tape is not armed.
    host->layers.add(
        ViewLayers::World, [this] { return isArmed || !host->site.plan().dimensions.empty(); },
        [this](int width, int height) { draw(width, height); });
    onHost.services.offer(*this);
}

// Arms the tape or puts it away. Putting it away also drops the choice, as removeChosen works only
// while armed.
void MeasuringTape::arm(bool on) {
    if (!on && drag) {
        // Put away in the middle of a drag: the drag is taken back.
        host->site.plan() = drag->before;
        drag.reset();
    }
    isArmed = on;
    if (!on) chosenLine.reset();
    host->redrawView();
}

std::string MeasuringTape::lengthText(const DimensionLine& line) const {
    return host->site.unit().format(line.length());
}

// Takes the site's present plan and replaces only its lines, so the other plan settings pass
// through unchanged. An unfinished drag must be undone in the site's plan before this is called,
// as endDrag does.
void MeasuringTape::setDimensions(std::vector<DimensionLine> lines) {
    PlanSettings plan = host->site.plan();
    plan.dimensions = std::move(lines);
    editor->setPlan(plan);
}

// Returns false when the tape is not armed or no line is chosen, which tells the optional shortcut
// that nothing was done.
bool MeasuringTape::removeChosen() {
    if (!isArmed || !chosenLine) return false;
    std::vector<DimensionLine> lines = host->site.plan().dimensions;
    lines.erase(lines.begin() + std::ptrdiff_t(*chosenLine));
    chosenLine.reset();
    setDimensions(std::move(lines));
    return true;
}

void MeasuringTape::clearAll() {
    chosenLine.reset();
    // With no lines there is nothing to change, so the editor is not called.
    if (host->site.plan().dimensions.empty()) return;
    setDimensions({});
}

// Gathers the points a Shift drag can snap to. The machines' centres go in first, so they remain
// available when reading the shapes throws; the corners gathered before the failure are kept as
// well.
std::vector<Point3> MeasuringTape::snapPoints() const {
    std::vector<Point3> points;
    const std::vector<Machine*>& machines = host->site.machines();
    for (const Machine* machine : machines)
        points.push_back({machine->parameters[0], 0, machine->parameters[1]});
    // The footprints' corners, where the machines' shapes can be read.
    try {
        host->makeViewCurrent();
        for (const PosedMachine& posed : siteGeometry(*host).pose(machines))
            for (const std::vector<Point3>& outline : MachineFootprint::of(posed).outlines)
                points.insert(points.end(), outline.begin(), outline.end());
    } catch (const std::exception&) {
    }
    return points;
}

// The floor's point for a pixel, or a snap point near it when the drag snaps. It reads `drag`, so
// a press must set that before asking for its start. Empty when no snap point is near and no floor
// lies under the pixel.
std::optional<Point3> MeasuringTape::groundAt(int x, int y) const {
    const WorldCameraView view = WorldCameraView::asShown(*host);
    if (drag && drag->snaps) {
        const Point3* nearest = nullptr;
        // The search starts at the reach, so farther points never qualify. Distances are taken in
        // pixels, which keeps the reach the same on screen at any zoom.
        double best = SnapPixels;
        for (const Point3& point : drag->snapPoints) {
            const double d = pixelDistance(view.pixelOf(point.x, point.y, point.z), x, y);
            // At equal distances the later point wins.
            if (d <= best) {
                best = d;
                nearest = &point;
            }
        }
        if (nearest) return *nearest;
    }
    return view.groundAt(x, y);
}

int MeasuringTape::pointerEvent(int event) {
    const int x = Fl::event_x(), y = Fl::event_y();
    switch (event) {
    case FL_PUSH: {
        // Shift is let through, since it turns on snapping.
        if (!isArmed || Fl::event_button() != FL_LEFT_MOUSE || Fl::event_state(FL_CTRL)) return 0;
        if (host->site.viewpoint() != SiteState::World && !host->site.planSight().shown) return 0;
        const std::vector<DimensionLine>& lines = host->site.plan().dimensions;
        const WorldCameraView view = WorldCameraView::asShown(*host);
        pressX = x;
        pressY = y;
        Drag made;
        // Copied before anything is edited; both cancelling and recording the drag start from this
        // plan.
        made.before = host->site.plan();
        made.snaps = Fl::event_state(FL_SHIFT) != 0;
        // Gathered once for the whole drag, not again at each motion.
        if (made.snaps) made.snapPoints = snapPoints();
        // 1. An end of a line: the drag moves it.
        double best = ReachPixels;
        std::optional<std::size_t> onLine;
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (int end = 0; end < 2; ++end) {
                const Point3 p = lines[i].end(end);
                const double d = pixelDistance(view.pixelOf(p.x, p.y, p.z), x, y);
                // Where two lines share an end, the later one in the list is taken.
                if (d <= best) {
                    best = d;
                    made.line = i;
                    made.end = end;
                    onLine = i;
                }
            }
        // Ends go before whole lines because an end also lies on its line: tested the other way
        // round, a press there would choose the line and its end could not be dragged.
        if (onLine) {
            chosenLine = onLine;
            drag = std::move(made);
            host->redrawView();
            return 1;
        }
        // 2. A line itself: the click chooses it.
        best = ReachPixels;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Point3 a = lines[i].end(0), b = lines[i].end(1);
            const double d =
                segmentDistance(view.pixelOf(a.x, a.y, a.z), view.pixelOf(b.x, b.y, b.z), x, y);
            if (d <= best) {
                best = d;
                onLine = i;
            }
        }
        // A press on bare ground clears the choice. A press on a line sets it and starts no drag.
        chosenLine = onLine;
        if (!onLine) {
            // 3. The ground: a new line from here.
            drag = std::move(made);
            // An index one past the last marks a line that is not in the list yet; the first real
            // motion recognises it by that and appends it.
            drag->line = lines.size();
            const std::optional<Point3> start = groundAt(x, y);
            // Without a floor point there is nothing to draw from, so the drag is given up, though
            // the press is still taken.
            if (!start) {
                drag.reset();
            } else {
                DimensionLine line;
                // Both ends begin at the same point, and the drag pulls one of them away.
                line.x1 = line.x2 = float(start->x);
                line.z1 = line.z2 = float(start->z);
                // Kept outside the plan until the pointer has really moved, so a mere click adds
                // no line.
                pending = line;
            }
        }
        host->redrawView();
        return 1;
    }
    case FL_DRAG: {
        // The armed tape takes the motion even without a drag, for instance after a click that
        // chose a line.
        if (!drag) return isArmed ? 1 : 0;
        if (!drag->started) {
            if (std::hypot(x - pressX, y - pressY) <= StillPixels) return 1;
            drag->started = true;
            std::vector<DimensionLine>& lines = host->site.plan().dimensions;
            // True only for a new line; for an existing one the index is below the size.
            if (drag->line == lines.size()) {
                lines.push_back(pending);
                chosenLine = drag->line;
            }
        }
        // While the pointer is off the floor, the end stays at its last point.
        if (const std::optional<Point3> ground = groundAt(x, y)) {
            // Written straight into the site's plan, past the editor, so that the line follows the
            // pointer without a change being recorded for each motion.
            DimensionLine& line = host->site.plan().dimensions[drag->line];
            (drag->end == 0 ? line.x1 : line.x2) = float(ground->x);
            (drag->end == 0 ? line.z1 : line.z2) = float(ground->z);
        }
        host->redrawView();
        return 1;
    }
    case FL_RELEASE:
        if (!drag) return isArmed ? 1 : 0;
        endDrag();
        host->redrawView();
        return 1;
    default: return 0;
    }
}

void MeasuringTape::endDrag() {
    if (!drag) return;
    // Out of `drag` first: the step recorded below is itself a change of the
    // site, which calls this again.
    const Drag ended = std::move(*drag);
    drag.reset();
    // Before the threshold is passed the plan has not been touched, so there is nothing to restore
    // or record.
    if (!ended.started) return;
    // The edited lines are copied out before the plan is put back below, which would otherwise
    // lose them.
    std::vector<DimensionLine> lines = host->site.plan().dimensions;
    // A line drawn back to where it started measures nothing.
    if (lines[ended.line].length() == 0) {
        lines.erase(lines.begin() + std::ptrdiff_t(ended.line));
        chosenLine.reset();
    }
    // Puts back the plan from the press, so that the editor is given the new lines while the site
    // still holds the old ones. Without this the dragged result would already be in place.
    host->site.plan() = ended.before;
    setDimensions(std::move(lines));
}

void MeasuringTape::draw(int width, int height) const {
    const std::vector<DimensionLine>& lines = host->site.plan().dimensions;
    if (lines.empty()) return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2);
    glBegin(GL_LINES);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty `chosenLine` equals no index, so without a choice every line has the plain
        // colour.
        const float* colour = chosenLine == i ? ChosenColour : LineColour;
        glColor3f(colour[0], colour[1], colour[2]);
        const Point3 a = lines[i].end(0), b = lines[i].end(1);
        glVertex3d(a.x, Lift, a.z);
        glVertex3d(b.x, Lift, b.z);
        // A tick across each end, square to the line on the ground.
        const double length = lines[i].length();
        // A line without length has no direction, and the division below would be by zero.
        if (length == 0) continue;
        // The line's direction turned by a right angle and scaled to TickHalf. From (0, 0) to (3,
        // 4) the length is 5 and this gives (-0.48, 0.36), which is 0.6 long.
        const double across[2] = {-(b.z - a.z) / length * TickHalf,
                                  (b.x - a.x) / length * TickHalf};
        for (const Point3& p : {a, b}) {
            glVertex3d(p.x - across[0], Lift, p.z - across[1]);
            glVertex3d(p.x + across[0], Lift, p.z + across[1]);
        }
    }
    glEnd();
    glPopAttrib();

    // Each length at its line's middle, flat to the view, so that it reads
    // the same from either side of the line.
    const ViewProjection view = ViewProjection::current(width, height);
    std::vector<std::string> texts;
    std::vector<WindowPixel> places;
    for (const DimensionLine& line : lines) {
        WindowPixel at{0, 0, 0};
        const Point3 a = line.end(0), b = line.end(1);
        // A middle that does not project is skipped before either list grows, so texts[k] and
        // places[k] stay a pair.
        if (!view.project({(a.x + b.x) / 2, Lift, (a.z + b.z) / 2}, at)) continue;
        texts.push_back(lengthText(line));
        places.push_back(at);
    }
    drawOverView(width, height, [&] {
        chooseOverlayFont(FL_HELVETICA_BOLD, LabelSize);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Half the text's width is taken off to centre it: a text 40 pixels wide at 100 starts
            // at 80.
            const float x = float(places[k].x) - wordsWidth(texts[k].c_str()) / 2;
            const float y = float(places[k].y) + 4;
            glColor3f(0, 0, 0);
            drawWords(texts[k].c_str(), x + 1, y - 1);
            glColor3f(LineColour[0], LineColour[1], LineColour[2]);
            drawWords(texts[k].c_str(), x, y);
        }
    });
}
