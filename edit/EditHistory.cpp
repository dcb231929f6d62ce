#include "edit/EditHistory.h"

#include "machines/Machine.h"

#include <utility>

namespace {

// A step that neither removed nor added a rock leaves the list alone.
void replaceRocks(std::vector<Rock>& rocks, const RockEdit& edit, const std::vector<Rock>& with) {
    if (edit.removed.empty() && edit.added.empty()) return;
    const std::size_t at = edit.at;
    rocks.erase(rocks.begin() + std::ptrdiff_t(at), rocks.end());
    rocks.insert(rocks.end(), with.begin(), with.end());
}

}  // namespace

EditHistory::EditHistory(Site& site, std::size_t limit) : site(site), limit(limit) {
}

void EditHistory::record(EditStep step, std::string name) {
    site.changing();
    endGesture();
    undone.clear();
    undoneNames.clear();
    doneNames.push_back(name.empty() ? nameOf(step) : std::move(name));
    const SiteChange change = changeOf(step);
    done.push_back(std::move(step));
    while (done.size() > limit) {
        done.pop_front();
        doneNames.pop_front();
    }
    site.hasChanged(change);
}

void EditHistory::recordGesture(const void* source, int kind, ParameterEdit edit) {
    site.changing();
    const bool goesOn = gestureSource == source && gestureKind == kind && !done.empty() &&
                        undone.empty() && done.back().parameters.size() == 1 &&
                        done.back().parameters[0].machine == edit.machine;
    if (goesOn) {
        done.back().parameters[0].after = std::move(edit.after);
        site.hasChanged({SiteChange::Machines});
        return;
    }
    EditStep step;
    step.parameters.push_back(std::move(edit));
    record(std::move(step));
    gestureSource = source;
    gestureKind = kind;
}

void EditHistory::endGesture() {
    gestureSource = nullptr;
    gestureKind = 0;
}

void EditHistory::extendLast() {
    if (done.empty()) return;
    for (ParameterEdit& edit : done.back().parameters) edit.after = edit.machine->parameters;
}

bool EditHistory::undo() {
    site.changing();
    endGesture();
    if (done.empty()) return false;
    EditStep step = std::move(done.back());
    done.pop_back();
    undoneNames.push_back(std::move(doneNames.back()));
    doneNames.pop_back();
    if (step.keyframes) site.keyframes() = step.keyframes->before;
    if (step.plan) site.plan() = step.plan->before;
    if (step.savedFile) site.savedFile() = step.savedFile->before;
    if (step.undoOther) step.undoOther();
    replaceRocks(site.rocks(), step.rocks, step.rocks.removed);
    for (auto edit = step.parameters.rbegin(); edit != step.parameters.rend(); ++edit)
        edit->machine->parameters = edit->before;
    const SiteChange change = changeOf(step);
    undone.push_back(std::move(step));
    site.hasChanged(change);
    return true;
}

bool EditHistory::redo() {
    site.changing();
    endGesture();
    if (undone.empty()) return false;
    EditStep step = std::move(undone.back());
    undone.pop_back();
    doneNames.push_back(std::move(undoneNames.back()));
    undoneNames.pop_back();
    for (const ParameterEdit& edit : step.parameters) edit.machine->parameters = edit.after;
    replaceRocks(site.rocks(), step.rocks, step.rocks.added);
    if (step.keyframes) site.keyframes() = step.keyframes->after;
    if (step.plan) site.plan() = step.plan->after;
    if (step.savedFile) site.savedFile() = step.savedFile->after;
    if (step.redoOther) step.redoOther();
    const SiteChange change = changeOf(step);
    done.push_back(std::move(step));
    site.hasChanged(change);
    return true;
}

void EditHistory::clear() {
    endGesture();
    done.clear();
    undone.clear();
    doneNames.clear();
    undoneNames.clear();
}

std::string EditHistory::undoName() const {
    return doneNames.empty() ? "" : doneNames.back();
}

std::string EditHistory::redoName() const {
    return undoneNames.empty() ? "" : undoneNames.back();
}

std::string EditHistory::nameOf(const EditStep& step) {
    if (step.parameters.size() == 1) {
        const ParameterEdit& edit = step.parameters[0];
        const Machine& machine = *edit.machine;
        std::string changed;
        int count = 0;
        for (std::size_t i = 0; i < edit.before.size() && i < edit.after.size(); ++i)
            if (edit.before[i] != edit.after[i] && i < machine.parameterNames.size()) {
                changed = machine.parameterNames[i];
                ++count;
            }
        return count == 1 ? changed : machine.name;
    }
    if (!step.parameters.empty()) return "the machines' poses";
    if (step.plan && step.plan->before.unit != step.plan->after.unit) return "unit";
    if (step.plan && step.plan->before.dimensions != step.plan->after.dimensions)
        return "dimension lines";
    if (step.plan) return "plan settings";
    if (!step.rocks.added.empty()) return "Add Rock";
    if (!step.rocks.removed.empty()) return "Clear Rocks";
    return "change";
}

SiteChange EditHistory::changeOf(const EditStep& step) {
    SiteChange change;
    if (!step.parameters.empty()) change.parts |= SiteChange::Machines;
    if (!step.rocks.removed.empty() || !step.rocks.added.empty()) change.parts |= SiteChange::Rocks;
    if (step.keyframes) change.parts |= SiteChange::Keyframes;
    if (step.plan) change.parts |= SiteChange::Plan;
    // Another feature's own change, or a step that names nothing it
    // touched, may be of anything the user built.
    if (step.undoOther || step.redoOther || change.parts == 0) change.parts |= SiteChange::Edited;
    return change;
}
