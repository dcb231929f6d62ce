#include "pose/ToolPosing.h"

#include "edit/EditHistory.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "pose/ToolDrag.h"
#include "pose/ToolTargetEntry.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr KeyHelp TargetHelp{"Keys", "T", "type a target for the chosen machine's tool"};

constexpr KeyHelp DragHelp{"Mouse (world view only)", "Ctrl+left-drag",
                           "drag the chosen machine's tool (Shift: upright)"};

}  // namespace

ToolPosing::ToolPosing() = default;
ToolPosing::~ToolPosing() = default;

void ToolPosing::attach(SiteHost& onHost) {
    host = &onHost;
    history = &onHost.services.get<EditHistory>();
    anchor = onHost.viewWidget();
    host->shortcuts.add('t', 0, TargetHelp, [this] { openEntry(); });
    EntryBox::closeOnEscapeOrClickOutside(*host, [this] { return entry; });
    host->shortcuts.describe(DragHelp);
    host->pointer.add([this](int event) { return pointerEvent(event); });
    // An undo, a redo or any other step while the drag lasts comes after the
    // drag's own step, so Ctrl+Z in the middle of a drag takes the drag back.
    host->site.aboutToChange.connect([this] { endDrag(); });
    host->layers.add(
        ViewLayers::World, [this] { return dragging(); }, [this](int, int) { drag->draw(); });
    // Offered to the host, where whatever needs this feature finds it by type.
    onHost.services.offer(*this);
}

void ToolPosing::openEntry() {
    Machine* machine = host->site.chosen();
    if (!machine) return;
    const std::optional<Point3> tool = ToolPoseSolver::toolPointAt(*machine, machine->parameters);
    // With no view (a host with no window) there is nowhere to open it.
    if (!tool || !anchor) return;
    Fl_Window* top = anchor->top_window();
    if (!entry) {
        // The window owns it, as its last child: over the panel, which lies
        // to the right of the view. (Over the view it would be hidden, the
        // view being a window of its own.)
        entry = new ToolTargetEntry;
        top->add(entry);
    }
    entry->open(machine->name, *tool, host->site.unit(), entry->leftBeside(*anchor),
                anchor->y() + EntryBox::Inset,
                [this, machine](Point3 target) { poseTo(*machine, target); });
}

std::optional<ToolPose> ToolPosing::poseTo(Machine& machine, Point3 target) {
    const std::optional<ToolPose> pose = ToolPoseSolver::solve(machine, target);
    if (!pose) return pose;
    if (pose->parameters != machine.parameters) {
        std::vector<float> before = std::move(machine.parameters);
        machine.parameters = pose->parameters;
        recordPose(machine, std::move(before));
    }
    host->showParameters();
    if (!pose->reached()) host->showNotice(outOfReachText(pose->miss, host->site.unit()));
    return pose;
}

int ToolPosing::pointerEvent(int event) {
    const double x = Fl::event_x(), y = Fl::event_y();
    switch (event) {
    case FL_PUSH: {
        if (Fl::event_button() != FL_LEFT_MOUSE || !Fl::event_state(FL_CTRL)) return 0;
        Machine* machine = host->site.chosen();
        if (!machine || host->site.viewpoint() != SiteState::World) return 0;
        const std::optional<Point3> tool =
            ToolPoseSolver::toolPointAt(*machine, machine->parameters);
        if (!tool) return 0;
        const ToolDrag::Plane plane =
            Fl::event_state(FL_SHIFT) ? ToolDrag::FacingCamera : ToolDrag::Horizontal;
        drag = std::make_unique<ToolDrag>(*machine, *tool, plane,
                                          WorldCameraView(*host).lineOfSight());
        host->redrawView();
        return 1;
    }
    case FL_DRAG:
        if (!drag) return 0;
        // The world camera's line: a viewpoint pressed during the drag
        // leaves the tool where it is.
        if (host->site.viewpoint() == SiteState::World &&
            drag->moveTo(WorldCameraView(*host).rayAt(x, y)))
            host->showParameters();
        else
            host->redrawView();
        return 1;
    case FL_RELEASE:
        if (!drag) return 0;
        endDrag();
        host->redrawView();
        return 1;
    default: return 0;
    }
}

void ToolPosing::endDrag() {
    if (!drag) return;
    // Out of `drag` first: the step recorded below is itself a change of the
    // history, which calls this again.
    const std::unique_ptr<ToolDrag> ended = std::move(drag);
    if (ended->machine.parameters != ended->before) recordPose(ended->machine, ended->before);
}

void ToolPosing::recordPose(Machine& machine, std::vector<float> before) {
    // A step of its own, not part of a run of slider keys.
    history->endGesture();
    EditStep step;
    step.parameters.push_back({&machine, std::move(before), machine.parameters});
    history->record(std::move(step));
}

std::string ToolPosing::outOfReachText(float miss, const SiteUnit& unit) {
    // One decimal, or two for a miss too small to show with one.
    const int decimals = unit.fromWorld(double(miss)) < 0.05 ? 2 : 1;
    return "out of reach by " + unit.figure(miss, decimals);
}
