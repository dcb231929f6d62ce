#ifndef MOUNDRY_EDIT_SITEEDITOR_H
#define MOUNDRY_EDIT_SITEEDITOR_H

#include "edit/EditHistory.h"

#include <utility>
#include <vector>

class Machine;
class SiteHost;

// The site's changes as the user makes them, each recorded in `history`: the
// sliders, the rock buttons, the home poses and the typed values. The window's
// callbacks call it; an undo or redo shows the chosen machine's parameters on
// the sliders at once. Every change recorded, undone or redone is told by the
// host's site; a mouse press ends a run of slider keys, and a site replaced
// as a whole starts a new history.
class SiteEditor {
public:
    explicit SiteEditor(SiteHost& host);

    // Remembers the machine's parameters as its start pose (called by
    // addMachine, before any change).
    void rememberStartPose(Machine* machine);

    // Records what the sliders just wrote into the machine, whose parameters
    // were `before` (called by the slider callback). A drag of one slider
    // from press to release, or a run of key presses on it, is one step.
    void slidersMoved(Machine* machine, std::vector<float> before, const void* slider);

    // Records the rock the "Add Rock" button just appended.
    void rockAdded();
    // Empties the rock list as one step (the "Clear Rocks" button).
    void clearRocks();

    // The machine back to its start pose, every parameter (H).
    void homeMachine(Machine* machine);
    // Every machine at its start pose and no rocks, as one step (Shift+H).
    void resetSite();

    // Sets the site's unit, place, margin and paper as one step; nothing
    // is recorded when they are as they were.
    void setPlan(const PlanSettings& plan);

    // Take back or make again one step, then show the chosen machine's
    // parameters on the sliders and redraw, and say in a notice which step
    // ("undo: Add Rock"); false, and a notice, when there was none.
    bool undo();
    bool redo();

    // The machine's start pose as remembered, or null for one never added.
    const std::vector<float>* startPose(const Machine* machine) const;

    EditHistory history;

private:
    void showSite();

    SiteHost& host;
    std::vector<std::pair<Machine*, std::vector<float>>> startPoses;
};

#endif
