#ifndef MOUNDRY_EDIT_EDITHISTORY_H
#define MOUNDRY_EDIT_EDITHISTORY_H

#include "scene/Keyframe.h"
#include "scene/Rock.h"
#include "scene/Site.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Machine;

// One machine's parameters before and after a change.
struct ParameterEdit {
    Machine* machine;
    std::vector<float> before, after;
};

// A change of the rock list at its end: from index `at` on, the rocks
// `removed` were replaced by the rocks `added` (Add Rock adds one at the end,
// Clear Rocks removes every rock from index 0). With neither, the step
// leaves the rocks alone.
struct RockEdit {
    std::size_t at = 0;
    std::vector<Rock> removed, added;
};

// The site's keyframes before and after a change, each a plain copy.
struct KeyframeEdit {
    std::vector<Keyframe> before, after;
};

// The site's unit, place, margin and paper before and after a change.
struct PlanEdit {
    PlanSettings before, after;
};

// The site's file before and after a change (a site restored from
// recovery belongs to the file it was kept for).
struct SavedFileEdit {
    SavedFile before, after;
};

// What a step changes besides the machines and the rocks: the keyframes,
// the plan settings and the site's file (each none: the step leaves them
// alone), and another feature's own state. `undoOther` and `redoOther` take
// back and make again that feature's change (either may be empty); they run
// with the site's keyframes as the step leaves them.
struct OtherEdits {
    std::unique_ptr<KeyframeEdit> keyframes;
    std::unique_ptr<PlanEdit> plan;
    std::unique_ptr<SavedFileEdit> savedFile;
    std::function<void()> undoOther, redoOther;
};

// One step of the history, already made on the site when it is recorded.
struct EditStep {
    std::vector<ParameterEdit> parameters;
    RockEdit rocks;
    // None: the step changes the machines and the rocks only. Held apart,
    // so that the many steps that do (a slider's, a rock's) stay small.
    std::unique_ptr<OtherEdits> other;

    // The step's other edits, made empty when it has none yet.
    OtherEdits& others();
};

// The site's undo and redo history: machine parameters, the rock list, the
// keyframes and the plan settings (the unit, the site's place, the margin,
// the paper).
// The camera, the viewpoint and the selection are how the user looks at the
// site and are not part of it. A new step after undos drops the steps that
// could have been redone; beyond `limit` steps the oldest is forgotten.
// Every step recorded, undone or redone is told by the site: aboutToChange
// before it, while the history is as it was (what is under way, a playback,
// may end and record its own step first), and changed after it.
class EditHistory {
public:
    static constexpr std::size_t DefaultLimit = 1000;

    explicit EditHistory(Site& site, std::size_t limit = DefaultLimit);

    // Records a change already made on the site, as a step of its own,
    // named as an undo or a redo says it ("Add Rock"); without a name, the
    // step is named by what it changed (nameOf).
    void record(EditStep step, std::string name = "");

    // Records one change of a slider gesture: while the same gesture goes on
    // (the same source and kind, nothing recorded since and endGesture not
    // called), the last step is extended instead, so a drag from press to
    // release or a run of key presses on one slider is undone as one step.
    void recordGesture(const void* source, int kind, ParameterEdit edit);
    // Ends the gesture under way (a mouse press starts a new one).
    void endGesture();
    // Makes the last step end where its machines are now: each of its
    // parameter edits takes its machine's parameters as they are for
    // `after`. A change that goes on after its step was recorded (a scrub of
    // the timeline) stays one step. Tells of no change: the caller does.
    void extendLast();

    // Take back or make again one step on the machines and the rocks;
    // false when there is none.
    bool undo();
    bool redo();

    // Forgets every step (a site opened from a file starts a new history).
    void clear();

    // The name of the step an undo or a redo would take (empty: none).
    std::string undoName() const;
    std::string redoName() const;
    // What a step changed, as the user knows it: the label of the one
    // parameter it changed ("Elbow"), the machine whose pose it changed,
    // "Add Rock" or "Clear Rocks"; "change" for anything else.
    static std::string nameOf(const EditStep& step);

    std::size_t undoCount() const { return done.size(); }
    std::size_t redoCount() const { return undone.size(); }

    // The parts of the site a step touches.
    static SiteChange changeOf(const EditStep& step);

private:
    // Records a step after the site told it was about to change.
    void add(EditStep step, std::string name);

    Site& site;
    std::size_t limit;
    std::deque<EditStep> done;
    std::vector<EditStep> undone;
    // The names of the steps in `done` and `undone`, in the same order.
    std::deque<std::string> doneNames;
    std::vector<std::string> undoneNames;
    const void* gestureSource = nullptr;
    int gestureKind = 0;
};

#endif
