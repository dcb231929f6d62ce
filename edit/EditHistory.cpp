/*
 * Moves steps between two stacks, done and undone, and writes a step's before or after state into
 * the site. record pushes a change that has already been made, while undo and redo apply the
 * stored values themselves. The two name lists are pushed and popped alongside their step lists
 * and must stay the same length as them. Listeners in aboutToChange run before the stacks are
 * touched, those in listeners afterwards.
 */
#include "edit/EditHistory.h"

#include "machines/Machine.h"

#include <utility>

namespace {

// A step that neither removed nor added a rock leaves the list alone.
void replaceRocks(std::vector<Rock>& rocks, const RockEdit& edit, const std::vector<Rock>& with) {
    // Without this return, undoing a slider step, whose at is the default 0, would erase every
    // rock.
    if (edit.removed.empty() && edit.added.empty()) return;
    const std::size_t at = edit.at;
    rocks.erase(rocks.begin() + std::ptrdiff_t(at), rocks.end());
    rocks.insert(rocks.end(), with.begin(), with.end());
}

}  // namespace

EditHistory::EditHistory(std::vector<Rock>& rocks, std::size_t limit) : rocks(rocks), limit(limit) {
}

void EditHistory::record(EditStep step, std::string name) {
    changing();
    endGesture();
    undone.clear();
    undoneNames.clear();
    // nameOf reads the step, so it must run before the step is moved away below.
    doneNames.push_back(name.empty() ? nameOf(step) : std::move(name));
    done.push_back(std::move(step));
    while (done.size() > limit) {
        done.pop_front();
        doneNames.pop_front();
    }
    changed();
}

void EditHistory::recordGesture(const void* source, int kind, ParameterEdit edit) {
    changing();
    // A drag from 10 through 12 to 15 stays one step with before 10 and after 15, because only
    // after is replaced. undone must be empty, since after an undo the last done step is an older
    // one.
    const bool goesOn = gestureSource == source && gestureKind == kind && !done.empty() &&
                        undone.empty() && done.back().parameters.size() == 1 &&
                        done.back().parameters[0].machine == edit.machine;
    if (goesOn) {
        done.back().parameters[0].after = std::move(edit.after);
        changed();
        return;
    }
    EditStep step;
    step.parameters.push_back(std::move(edit));
    record(std::move(step));
    // Set after record, because record calls endGesture, which clears both.
    gestureSource = source;
    gestureKind = kind;
}

void EditHistory::endGesture() {
    gestureSource = nullptr;
    gestureKind = 0;
}

bool EditHistory::undo() {
    // Listeners run before the check for an empty list, since one of them may record a step that
    // this undo then takes back.
    changing();
    endGesture();
    if (done.empty()) return false;
    EditStep step = std::move(done.back());
    done.pop_back();
    undoneNames.push_back(std::move(doneNames.back()));
    doneNames.pop_back();
    // The order is the reverse of redo: other state, then rocks, then parameters from last to
    // first, so a machine listed twice ends at its earliest before value.
    if (step.undoOther) step.undoOther();
    replaceRocks(rocks, step.rocks, step.rocks.removed);
    for (auto edit = step.parameters.rbegin(); edit != step.parameters.rend(); ++edit)
        edit->machine->parameters = edit->before;
    undone.push_back(std::move(step));
    changed();
    return true;
}

bool EditHistory::redo() {
    changing();
    endGesture();
    if (undone.empty()) return false;
    EditStep step = std::move(undone.back());
    undone.pop_back();
    doneNames.push_back(std::move(undoneNames.back()));
    undoneNames.pop_back();
    for (const ParameterEdit& edit : step.parameters) edit.machine->parameters = edit.after;
    replaceRocks(rocks, step.rocks, step.rocks.added);
    if (step.redoOther) step.redoOther();
    done.push_back(std::move(step));
    changed();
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
        // The label is used when exactly one labelled value differs; with two, or none, the
        // machine's name stands for the step.
        for (std::size_t i = 0; i < edit.before.size() && i < edit.after.size(); ++i)
            if (edit.before[i] != edit.after[i] && i < machine.parameterNames.size()) {
                changed = machine.parameterNames[i];
                ++count;
            }
        return count == 1 ? changed : machine.name;
    }
    if (!step.parameters.empty()) return "the machines' poses";
    if (!step.rocks.added.empty()) return "Add Rock";
    if (!step.rocks.removed.empty()) return "Clear Rocks";
    return "change";
}

void EditHistory::whenChanged(std::function<void()> listener) {
    listeners.push_back(std::move(listener));
}

void EditHistory::whenAboutToChange(std::function<void()> listener) {
    aboutToChange.push_back(std::move(listener));
}

void EditHistory::changing() const {
    for (const auto& listener : aboutToChange) listener();
}

void EditHistory::changed() const {
    for (const auto& listener : listeners) listener();
}
