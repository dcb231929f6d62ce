#include "pose/ToolPosing.h"

#include "edit/EditHistory.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "pose/ToolTargetEntry.h"

#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <utility>

namespace {

constexpr KeyHelp TargetHelp{"Keys", "T", "type a target for the chosen machine's tool",
                             "T types a tool target"};

// How far into the view the entry opens, from its top left corner.
constexpr int EntryInset = 10;

}  // namespace

ToolPosing::ToolPosing() = default;
ToolPosing::~ToolPosing() = default;

void ToolPosing::attach(SiteHost& onHost, EditHistory& onHistory, Fl_Widget& over) {
    host = &onHost;
    history = &onHistory;
    anchor = &over;
    host->shortcuts.add('t', 0, TargetHelp, [this] { openEntry(); });
    host->escape.add(
        EscapeOrder::Entry, [this] { return entry && entry->shown(); }, [this] { entry->hide(); });
}

void ToolPosing::openEntry() {
    Machine* machine = host->chosenMachine();
    if (!machine) return;
    const std::optional<ToolPoint> tool =
        ToolPoseSolver::toolPointAt(*machine, machine->parameters);
    if (!tool) return;
    if (!entry) entry = std::make_unique<ToolTargetEntry>();
    const Fl_Window* top = anchor->top_window();
    entry->open(machine->name, *tool, top->x() + anchor->x() + EntryInset,
                top->y() + anchor->y() + EntryInset,
                [this, machine](ToolPoint target) { poseTo(*machine, target); });
}

std::optional<ToolPose> ToolPosing::poseTo(Machine& machine, ToolPoint target) {
    const std::optional<ToolPose> pose = ToolPoseSolver::solve(machine, target);
    if (!pose) return pose;
    if (pose->parameters != machine.parameters) {
        std::vector<float> before = std::move(machine.parameters);
        machine.parameters = pose->parameters;
        // A step of its own, not part of a run of slider keys.
        history->endGesture();
        history->record({{{&machine, std::move(before), machine.parameters}}, {}, {}, {}});
    }
    host->showParameters();
    if (!pose->reached()) host->showNotice(outOfReachText(pose->miss));
    return pose;
}

std::string ToolPosing::outOfReachText(float miss) {
    char text[64];
    // One decimal, or two for a miss too small to show with one.
    std::snprintf(text, sizeof text, miss < 0.05f ? "out of reach by %.2f" : "out of reach by %.1f",
                  double(miss));
    return text;
}
