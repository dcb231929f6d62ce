#include "edit/SiteEditor.h"

#include "app/MoundryWindow.h"
#include "machines/Machine.h"

#include <FL/Fl.H>

#include <utility>

namespace {

// The kinds of slider gesture: a key press on a focused slider, or the
// mouse (a drag from press to release, or the wheel).
enum GestureKind { MouseGesture = 1, KeyGesture = 2 };

int currentGestureKind() {
    const int event = Fl::event();
    return event == FL_KEYBOARD || event == FL_SHORTCUT ? KeyGesture : MouseGesture;
}

}  // namespace

SiteEditor::SiteEditor(MoundryWindow& window) : history(window.rocks), window(window) {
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
    step.rocks.at = window.rocks.size() - 1;
    step.rocks.added.push_back(window.rocks.back());
    history.record(std::move(step));
}

void SiteEditor::clearRocks() {
    if (window.rocks.empty()) return;
    EditStep step;
    // The rocks move into the step: the history keeps the only copy.
    step.rocks.removed = std::move(window.rocks);
    window.rocks.clear();
    history.record(std::move(step));
}

void SiteEditor::homeMachine(Machine* machine) {
    const std::vector<float>* start = startPose(machine);
    if (!start || *start == machine->parameters) return;
    EditStep step;
    step.parameters.push_back({machine, machine->parameters, *start});
    machine->parameters = *start;
    history.record(std::move(step));
    showSite();
}

void SiteEditor::resetSite() {
    EditStep step;
    for (const auto& [machine, start] : startPoses) {
        if (machine->parameters == start) continue;
        step.parameters.push_back({machine, machine->parameters, start});
        machine->parameters = start;
    }
    if (!window.rocks.empty()) {
        step.rocks.removed = std::move(window.rocks);
        window.rocks.clear();
    }
    if (step.parameters.empty() && step.rocks.removed.empty()) return;
    history.record(std::move(step));
    showSite();
}

bool SiteEditor::undo() {
    if (!history.undo()) return false;
    showSite();
    return true;
}

bool SiteEditor::redo() {
    if (!history.redo()) return false;
    showSite();
    return true;
}

const std::vector<float>* SiteEditor::startPose(const Machine* machine) const {
    for (const auto& [known, start] : startPoses)
        if (known == machine) return &start;
    return nullptr;
}

void SiteEditor::showSite() {
    window.selectMachine(window.selectedMachine);
}
