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

EditHistory::EditHistory(std::vector<Rock>& rocks, std::size_t limit) : rocks(rocks), limit(limit) {
}

void EditHistory::record(EditStep step) {
    endGesture();
    undone.clear();
    done.push_back(std::move(step));
    while (done.size() > limit) done.pop_front();
    changed();
}

void EditHistory::recordGesture(const void* source, int kind, ParameterEdit edit) {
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
    gestureSource = source;
    gestureKind = kind;
}

void EditHistory::endGesture() {
    gestureSource = nullptr;
    gestureKind = 0;
}

bool EditHistory::undo() {
    endGesture();
    if (done.empty()) return false;
    EditStep step = std::move(done.back());
    done.pop_back();
    if (step.undoOther) step.undoOther();
    replaceRocks(rocks, step.rocks, step.rocks.removed);
    for (auto edit = step.parameters.rbegin(); edit != step.parameters.rend(); ++edit)
        edit->machine->parameters = edit->before;
    undone.push_back(std::move(step));
    changed();
    return true;
}

bool EditHistory::redo() {
    endGesture();
    if (undone.empty()) return false;
    EditStep step = std::move(undone.back());
    undone.pop_back();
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
}

void EditHistory::whenChanged(std::function<void()> listener) {
    listeners.push_back(std::move(listener));
}

void EditHistory::changed() const {
    for (const auto& listener : listeners) listener();
}
