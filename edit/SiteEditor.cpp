/*
 * Turns the user's edits into history steps. Some methods record what the sliders or the rock
 * button have already written; the others keep the old values, change the site and then record. An
 * edit found to change nothing returns early, since recording it would throw away the steps still
 * to be redone. Undo, redo and the two returns to the start pose end by refreshing the selection
 * shown.
 */
#include "edit/SiteEditor.h"

#include "host/SiteHost.h"
#include "machines/Machine.h"

#include <FL/Fl.H>

#include <memory>
#include <string>
#include <utility>

namespace {

// The kinds of slider gesture: a key press on a focused slider, or the
// mouse (a drag from press to release, or the wheel).
enum GestureKind { MouseGesture = 1, KeyGesture = 2 };

int currentGestureKind() {
    // Reads FLTK's current event, so it has to be called while the slider's callback runs.
    const int event = Fl::event();
    return event == FL_KEYBOARD || event == FL_SHORTCUT ? KeyGesture : MouseGesture;
}

}  // namespace

SiteEditor::SiteEditor(SiteHost& host) : history(host.site), host(host) {
    // Both handlers hold `this`, so the editor must stay at its address as long as the host can
    // send these signals.
    host.pointerPressed.connect([this] { history.endGesture(); });
    host.site.replaced.connect([this] { history.clear(); });
}

void SiteEditor::rememberStartPose(Machine* machine) {
    startPoses.emplace_back(machine, machine->parameters);
}

void SiteEditor::slidersMoved(Machine* machine, std::vector<float> before, const void* slider) {
    if (before == machine->parameters) return;
    history.recordGesture(slider, currentGestureKind(),
                          {machine, std::move(before), machine->parameters});
}

void SiteEditor::rockAdded() {
    EditStep step;
    std::vector<Rock>& rocks = host.site.rocks();
    // Needs the rock already appended: on an empty list the index would wrap around. The fourth
    // rock gets index 3.
    step.rocks.at = rocks.size() - 1;
    step.rocks.added.push_back(rocks.back());
    history.record(std::move(step));
}

void SiteEditor::clearRocks() {
    std::vector<Rock>& rocks = host.site.rocks();
    if (rocks.empty()) return;
    EditStep step;
    // The rocks move into the step: the history keeps the only copy.
    step.rocks.removed = std::move(rocks);
    // A vector that has been moved from has unspecified contents, so it is emptied outright.
    rocks.clear();
    history.record(std::move(step));
}

void SiteEditor::setPlan(const PlanSettings& plan) {
    PlanSettings& kept = host.site.plan();
    if (kept == plan) return;
    EditStep step;
    // `kept` refers to the site's own settings, so the old ones are copied into the step before
    // the assignment below.
    step.others().plan = std::make_unique<PlanEdit>(PlanEdit{kept, plan});
    kept = plan;
    history.record(std::move(step));
    host.redrawView();
}

void SiteEditor::homeMachine(Machine* machine) {
    const std::vector<float>* start = startPose(machine);
    if (!start || *start == machine->parameters) return;
    EditStep step;
    step.parameters.push_back({machine, machine->parameters, *start});
    machine->parameters = *start;
    history.record(std::move(step), "home pose");
    showSite();
}

void SiteEditor::resetSite() {
    EditStep step;
    for (const auto& [machine, start] : startPoses) {
        if (machine->parameters == start) continue;
        step.parameters.push_back({machine, machine->parameters, start});
        machine->parameters = start;
    }
    std::vector<Rock>& rocks = host.site.rocks();
    if (!rocks.empty()) {
        step.rocks.removed = std::move(rocks);
        rocks.clear();
    }
    if (step.parameters.empty() && step.rocks.removed.empty()) return;
    history.record(std::move(step), "site reset");
    showSite();
}

bool SiteEditor::undo() {
    // Read before the undo, which moves the name to the redo side.
    const std::string name = history.undoName();
    if (!history.undo()) {
        host.showNotice("nothing to undo");
        return false;
    }
    showSite();
    host.showNotice("undo: " + name);
    return true;
}

bool SiteEditor::redo() {
    const std::string name = history.redoName();
    if (!history.redo()) {
        host.showNotice("nothing to redo");
        return false;
    }
    showSite();
    host.showNotice("redo: " + name);
    return true;
}

// The result points into startPoses and may go stale when rememberStartPose adds a machine.
const std::vector<float>* SiteEditor::startPose(const Machine* machine) const {
    for (const auto& [known, start] : startPoses)
        if (known == machine) return &start;
    return nullptr;
}

void SiteEditor::showSite() {
    host.showSelection();
}
