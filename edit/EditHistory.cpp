/*
 * Keeps two stacks of steps, `done` and `undone`, with the next step to take at the back, and
 * beside each a list of names in the same order. A step holds the values from before and after its
 * change, so undoing or redoing copies one side onto the site and moves the step to the other
 * stack. The site is told before the stacks change and again once they are settled. Steps hold
 * plain pointers to machines, which must stay alive as long as the steps do.
 */
#include "edit/EditHistory.h"

#include "machines/Machine.h"

#include <functional>
#include <memory>
#include <utility>

namespace {

// A step that neither removed nor added a rock leaves the list alone.
void replaceRocks(std::vector<Rock>& rocks, const RockEdit& edit, const std::vector<Rock>& with) {
    if (edit.removed.empty() && edit.added.empty()) return;
    // `at` must not lie beyond the list's end. A fourth rock added has `at` 3: undo cuts the list
    // from index 3 and appends nothing, redo cuts nothing and appends the rock.
    const std::size_t at = edit.at;
    rocks.erase(rocks.begin() + std::ptrdiff_t(at), rocks.end());
    rocks.insert(rocks.end(), with.begin(), with.end());
}

// Puts back the site's keyframes, plan settings and file as a step's other
// edits had them before it (`before`) or after it, then the other feature's
// own state.
void takeOthers(Site& site, const OtherEdits& other, bool before) {
    if (other.keyframes)
        site.keyframes() = before ? other.keyframes->before : other.keyframes->after;
    if (other.plan) site.plan() = before ? other.plan->before : other.plan->after;
    if (other.savedFile)
        site.savedFile() = before ? other.savedFile->before : other.savedFile->after;
    const std::function<void()>& feature = before ? other.undoOther : other.redoOther;
    if (feature) feature();
}

}  // namespace

OtherEdits& EditStep::others() {
    if (!other) other = std::make_unique<OtherEdits>();
    return *other;
}

EditHistory::EditHistory(Site& site, std::size_t limit) : site(site), limit(limit) {
}

void EditHistory::record(EditStep step, std::string name) {
    // Told first, since a listener may record a step of its own, which has to land under this one.
    site.changing();
    add(std::move(step), std::move(name));
}

void EditHistory::add(EditStep step, std::string name) {
    endGesture();
    undone.clear();
    undoneNames.clear();
    // The name and the parts touched are both read from the step before it is moved into the list.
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
    // Tested after changing(), which may have led to another step and so ended the gesture.
    // Extending keeps the first `before`: a drag from 10 to 12 and on to 15 is one step from 10 to
    // 15.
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
    add(std::move(step), "");
    // Set after add, which ends whatever gesture is under way.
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
    // The reverse of redo's order: the other edits, the rocks, then the parameters from last to
    // first, so that a machine listed twice ends with its earliest `before`.
    if (step.other) takeOthers(site, *step.other, true);
    replaceRocks(site.rocks(), step.rocks, step.rocks.removed);
    for (auto edit = step.parameters.rbegin(); edit != step.parameters.rend(); ++edit)
        edit->machine->parameters = edit->before;
    const SiteChange change = changeOf(step);
    // Moved over before the site tells of the change, so that listeners already find the new undo
    // and redo names.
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
    if (step.other) takeOthers(site, *step.other, false);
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
        std::size_t changed = 0;
        int count = 0;
        // A value that has no parameter name is not counted. One changed value gives that
        // parameter's label; none or several give the machine's name.
        for (std::size_t i = 0; i < edit.before.size() && i < edit.after.size(); ++i)
            if (edit.before[i] != edit.after[i] && i < machine.parameterNames.size()) {
                changed = i;
                ++count;
            }
        return count == 1 ? machine.parameterNames[changed] : machine.name;
    }
    if (!step.parameters.empty()) return "the machines' poses";
    const PlanEdit* plan = step.other ? step.other->plan.get() : nullptr;
    if (plan && plan->before.unit != plan->after.unit) return "unit";
    if (plan && plan->before.dimensions != plan->after.dimensions) return "dimension lines";
    if (plan) return "plan settings";
    if (!step.rocks.added.empty()) return "Add Rock";
    if (!step.rocks.removed.empty()) return "Clear Rocks";
    return "change";
}

SiteChange EditHistory::changeOf(const EditStep& step) {
    SiteChange change;
    if (!step.parameters.empty()) change.parts |= SiteChange::Machines;
    if (!step.rocks.removed.empty() || !step.rocks.added.empty()) change.parts |= SiteChange::Rocks;
    const OtherEdits* other = step.other.get();
    if (other && other->keyframes) change.parts |= SiteChange::Keyframes;
    if (other && other->plan) change.parts |= SiteChange::Plan;
    // Another feature's own change, or a step that names nothing it
    // touched, may be of anything the user built.
    const bool another = other && (other->undoOther || other->redoOther);
    // A step that holds only a saved file edit ends up here too, as none of the parts set above
    // stands for it.
    if (another || change.parts == 0) change.parts |= SiteChange::Edited;
    return change;
}
