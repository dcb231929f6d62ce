/*
 * Lets a left drag in the world view or the plan move or turn a machine across the floor, with its
 * clearance to the nearest other machine written beside it. A press only notes the machine and the
 * pixel; the first motion beyond StillPixels creates the MachineMove, and from then on motions
 * that change the machine's parameters measure the clearance again. The parameters change in place
 * during the drag and reach the undo history as one step in endMove, while putBack restores them
 * and records nothing. Whether `move` is set decides if Escape, the clearance layer and the ending
 * of a move have anything to act on.
 */
#include "pose/MachineMoving.h"

#include "controls/MachinePicking.h"
#include "edit/EditHistory.h"
#include "geometry/MachineClearance.h"
#include "geometry/MachineFootprint.h"
#include "geometry/MovedMachine.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "pose/MachineMove.h"
#include "pose/WorldCameraView.h"
#include "render/PlanSight.h"
#include "render/ViewOverlay.h"
#include "render/ViewProjection.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <cmath>
#include <exception>
#include <optional>

namespace {

constexpr KeyHelp MoveHelp{"Mouse (world view only)", "left-drag a machine",
                           "move it on the ground (Shift: turn)"};

constexpr float LineColour[3] = {1, 0.85f, 0.2f};
constexpr int LabelSize = 14;
// The label stands this many pixels right of the machine's centre.
constexpr float LabelGap = 12;

}  // namespace

// Defaulted here, where MachineMove is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
MachineMoving::MachineMoving() = default;
MachineMoving::~MachineMoving() = default;

void MachineMoving::attach(SiteHost& onHost) {
    host = &onHost;
    history = &onHost.services.get<EditHistory>();
    moved = &onHost.services.shared<MovedMachine>();
    host->shortcuts.describe(MoveHelp);
    host->pointer.add([this](int event) { return pointerEvent(event); });
    host->escape.add(
        EscapeLevel, [this] { return moving(); }, [this] { putBack(); });
    // An undo or any other step during the move comes after the move's own
    // step; a site replaced takes its machines with it.
    host->site.aboutToChange.connect([this] { endMove(); });
    // The move is dropped without recording or restoring, since both would reach through its
    // reference to a machine that went with the old site.
    host->site.replaced.connect([this] {
        move.reset();
        moved->machine = nullptr;
        pressed = nullptr;
    });
    // draw() reads through `move`, so the layer must stay tied to moving().
    host->layers.add(
        ViewLayers::World, [this] { return moving(); },
        [this](int width, int height) { draw(width, height); });
    onHost.services.offer(*this);
}

int MachineMoving::pointerEvent(int event) {
    switch (event) {
    case FL_PUSH: {
        // Shift is missing from this list on purpose, because it selects turning; with Ctrl, Alt
        // or Meta held the press is left to others.
        if (Fl::event_button() != FL_LEFT_MOUSE || Fl::event_state(FL_CTRL | FL_ALT | FL_META))
            return 0;
        // The plan counts whatever the viewpoint is, so either condition alone lets the press
        // through.
        const bool inPlan = host->site.planSight().shown;
        if (host->site.viewpoint() != SiteState::World && !inPlan) return 0;
        Machine* machine = nullptr;
        try {
            machine = inPlan ? footprintAt(Fl::event_x(), Fl::event_y())
                             : machineAt(*host, Fl::event_x(), Fl::event_y());
        } catch (const std::exception&) {
            return 0;  // the view's own pick says why
        }
        if (!machine) return 0;
        // The press chooses the machine exactly as the view's click does.
        host->chooseMachine(machine);
        pressed = machine;
        // Read once at the press, so letting go of Shift during the drag does not change a turn
        // into a move.
        turning = Fl::event_state(FL_SHIFT) != 0;
        pressX = Fl::event_x();
        pressY = Fl::event_y();
        return 1;
    }
    case FL_DRAG:
        if (!pressed) return 0;
        // A viewpoint chosen during the move leaves the machine where it is.
        if (host->site.viewpoint() == SiteState::World || host->site.planSight().shown)
            moveTo(Fl::event_x(), Fl::event_y());
        // Taken even when nothing moved, so that a drag begun on a machine stays with this handler
        // until the release.
        return 1;
    case FL_RELEASE:
        if (!pressed) return 0;
        // After a plain click there is no move, and endMove returns at once.
        endMove();
        pressed = nullptr;
        host->redrawView();
        return 1;
    default: return 0;
    }
}

// Finds the floor's point under the pixel and tests it against the footprints. The result relies
// on posed[i] belonging to machines[i]. Null when the pixel shows no floor or no footprint holds
// the point.
Machine* MachineMoving::footprintAt(int x, int y) {
    const std::optional<Point3> at = WorldCameraView::asShown(*host).groundAt(x, y);
    if (!at) return nullptr;
    host->makeViewCurrent();
    const std::vector<Machine*>& machines = host->site.machines();
    const std::vector<PosedMachine>& posed = siteGeometry(*host).pose(machines);
    // The later machine in the list first, as the plan draws it over.
    for (std::size_t i = posed.size(); i-- > 0;)
        if (MachineFootprint::of(posed[i]).holds(at->x, at->z)) return machines[i];
    return nullptr;
}

void MachineMoving::moveTo(int x, int y) {
    if (!pressed) return;
    if (!move) {
        // Exactly 4 pixels still counts as a click: an offset of (0, 4) starts nothing, while (3,
        // 3), about 4.24, does.
        if (std::hypot(x - pressX, y - pressY) <= StillPixels) return;
        // The move starts from the press's pixel, not the present one, so the distance covered
        // before the threshold is not lost. If no floor lies under that pixel, no move starts.
        const std::optional<Point3> from = WorldCameraView::asShown(*host).groundAt(pressX, pressY);
        if (!from) return;
        startMove(*from);
    }
    const std::optional<Point3> ground = WorldCameraView::asShown(*host).groundAt(x, y);
    // follow() rounds to whole units and degrees, so many motions change nothing (0.4 units from
    // the press rounds to 0); those skip the measuring, which goes through all the machines.
    if (ground && move->follow(*ground)) {
        measure();
        host->showParameters();
    } else {
        host->redrawView();
    }
}

void MachineMoving::measure() {
    // Cleared first, so that each early return and a failure below leave no text, and draw() then
    // shows neither line nor label.
    clearance.clear();
    const std::vector<Machine*>& machines = host->site.machines();
    try {
        const std::vector<PosedMachine>& posed = siteGeometry(*host).pose(machines);
        std::size_t self = 0;
        while (self < machines.size() && machines[self] != &move->machine) ++self;
        if (self == machines.size()) return;
        Clearance best;
        // Starts at infinity so that the first finite distance is accepted.
        best.distance = HUGE_VAL;
        // `other` equal to `self` means none found yet, as on a site with a single machine.
        std::size_t other = self;
        for (std::size_t k = 0; k < posed.size(); ++k) {
            if (k == self) continue;
            Clearance found =
                clearanceBetween(posed[self], posed[k], best.distance, ClashParts::First);
            if (found.clash || found.distance < best.distance) {
                best = found;
                other = k;
            }
            // No distance can outrank a clash, so the search stops at the first.
            if (best.clash) break;
        }
        if (other == self) return;
        nearest[0] = best.nearest[0];
        nearest[1] = best.nearest[1];
        const std::string& name = machines[other]->name;
        clearance = best.clash ? "clash with " + name
                               : host->site.unit().figure(best.distance) + " to " + name;
    } catch (const std::exception& error) {
        // A failure costs only the figure; the move itself goes on.
        host->showNotice(std::string("cannot measure: ") + error.what());
    }
}

void MachineMoving::startMove(const Point3& from) {
    // MachineMove copies the parameters as they are now for undo and Escape, so it must be made
    // before anything changes them. measure() below reads `move` and needs it set too.
    move = std::make_unique<MachineMove>(*pressed, turning ? MachineMove::Turn : MachineMove::Move,
                                         from);
    moved->machine = pressed;
    ++moved->moves;
    measure();
}

void MachineMoving::endMove() {
    if (!move) return;
    // Out of `move` first: the step recorded below is itself a change of
    // the site, which calls this again.
    const std::unique_ptr<MachineMove> ended = std::move(move);
    // Done before the comparison below, so that a move that changed nothing also stops being
    // reported.
    moved->machine = nullptr;
    // A machine dragged back to where it started leaves no undo step.
    if (ended->machine.parameters == ended->before) return;
    history->endGesture();
    EditStep step;
    step.parameters.push_back({&ended->machine, ended->before, ended->machine.parameters});
    history->record(std::move(step));
}

void MachineMoving::putBack() {
    if (!move) return;
    // The values to restore are held by the move, so this must come before the reset.
    move->putBack();
    move.reset();
    moved->machine = nullptr;
    // The rest of the drag moves nothing.
    pressed = nullptr;
    host->showParameters();
}

void MachineMoving::draw(int width, int height) const {
    // Empty when there is no other machine or the measuring failed.
    if (clearance.empty()) return;
    // The line between the nearest points, over the machines.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2);
    glColor3f(LineColour[0], LineColour[1], LineColour[2]);
    glBegin(GL_LINES);
    glVertex3d(nearest[0].x, nearest[0].y, nearest[0].z);
    glVertex3d(nearest[1].x, nearest[1].y, nearest[1].z);
    glEnd();
    glPopAttrib();

    // The text beside the machine's centre on the ground, placed by the
    // camera the pass drew with.
    const Machine& machine = move->machine;
    WindowPixel at{0, 0, 0};
    // When the centre does not project, only the label is left out; the line is already drawn.
    if (!ViewProjection::current(width, height)
             .project({machine.parameters[0], 0, machine.parameters[1]}, at))
        return;
    drawOverView(width, height, [&] {
        chooseOverlayFont(FL_HELVETICA_BOLD, LabelSize);
        // A black copy one pixel off lies under the coloured text and keeps it readable on a light
        // ground.
        glColor3f(0, 0, 0);
        drawWords(clearance.c_str(), float(at.x) + LabelGap + 1, float(at.y) - 1);
        glColor3f(LineColour[0], LineColour[1], LineColour[2]);
        drawWords(clearance.c_str(), float(at.x) + LabelGap, float(at.y));
    });
}
