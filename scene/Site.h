#ifndef MOUNDRY_SCENE_SITE_H
#define MOUNDRY_SCENE_SITE_H

#include "render/OrbitCamera.h"
#include "scene/Keyframe.h"
#include "scene/Rock.h"
#include "scene/Signal.h"
#include "scene/SiteState.h"
#include "scene/ViewpointChoice.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Machine;

// What a change of the site touched, as a set of parts.
struct SiteChange {
    enum Part : unsigned {
        Machines = 1,   // a machine's parameters
        Rocks = 2,      // the rock list
        Keyframes = 4,  // the keyframes
        Chosen = 8,     // which machine is chosen
        Viewpoint = 16,
        Plan = 32,  // the unit, the site's place, the margin, the paper
    };
    // The parts the undo history keeps: what the user built on the site, as
    // against how it is looked at.
    static constexpr unsigned Edited = Machines | Rocks | Keyframes | Plan;

    unsigned parts = 0;

    bool touches(unsigned which) const { return (parts & which) != 0; }
    // Whether the change is one of what the user built (a step recorded,
    // undone or redone), not only of the view on it.
    bool edits() const { return touches(Edited); }
};

// The file a site belongs to (an empty path: none) and the site as it was
// last saved there or opened from it.
struct SavedFile {
    std::string path;
    SiteState site;
};

// The site the features read and change: every machine's parameters, the
// rocks, the chosen machine, the viewpoint, the world camera and the
// keyframes. It owns none of them in the window: the window's machine list,
// rock list and chosen machine, the view's camera, the keyframe track and the
// viewpoint buttons stay where they are and the site stands over them. A site
// made on its own keeps them itself (a test, a check with no window).
//
// A change is told in one way: aboutToChange while the site is still as it
// was, changed with what it touched, replaced when the site as a whole was
// replaced (a file opened). A step of the history is told before and after;
// a machine chosen and a viewpoint chosen are told after, as changes of the
// view on the site; the world camera's moves are not told.
class Site {
public:
    // Where each part of the site is kept.
    struct Places {
        std::vector<Machine*>* machines;
        std::vector<Rock>* rocks;
        Machine** chosen;
        std::vector<Keyframe>* keyframes;
        OrbitCamera* camera;
        ViewpointChoice* viewpoint;
    };

    // A site that keeps every part itself: no machines, no rocks, nothing
    // chosen, the world viewpoint and a camera never set up.
    Site();
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    // Stands over the parts kept in `places` from now on (the window's own,
    // once its widgets exist).
    void standOver(const Places& places);

    const std::vector<Machine*>& machines() const { return *places.machines; }
    std::vector<Machine*>& machines() { return *places.machines; }
    const std::vector<Rock>& rocks() const { return *places.rocks; }
    std::vector<Rock>& rocks() { return *places.rocks; }
    Machine* chosen() const { return *places.chosen; }
    void setChosen(Machine* machine) { *places.chosen = machine; }
    const std::vector<Keyframe>& keyframes() const { return *places.keyframes; }
    std::vector<Keyframe>& keyframes() { return *places.keyframes; }
    OrbitCamera& camera() { return *places.camera; }
    const OrbitCamera& camera() const { return *places.camera; }
    SiteState::Viewpoint viewpoint() const { return places.viewpoint->chosen(); }
    void showViewpoint(SiteState::Viewpoint viewpoint) { places.viewpoint->show(viewpoint); }
    // The unit, the site's place on the ground, the margin and the paper:
    // the site's own, in the window too.
    const PlanSettings& plan() const { return planSettings; }
    PlanSettings& plan() { return planSettings; }
    const SiteUnit& unit() const { return planSettings.unit; }
    // The plan view: whether it is shown, and where it looks. The site's
    // own, in the window too.
    const PlanSight& planSight() const { return sight; }
    PlanSight& planSight() { return sight; }

    // The site's file and the site as it was there. The site file keeps it
    // here, with the site, so that a step of the history (a site restored
    // from recovery) takes it back as a plain copy with the rest.
    const SavedFile& savedFile() const { return saved; }
    SavedFile& savedFile() { return saved; }

    // The machine of that name on the site, or null.
    Machine* machineNamed(const std::string& name) const;

    // The world camera as a site file keeps it: the orientation shown (a
    // drag's turn included), the distance, the pan and the point it turns
    // about. Setting it ends any drag.
    CameraPose cameraPose() const;
    void setCameraPose(const CameraPose& pose);

    // Sets the machines' parameters by machine name and parameter label; a
    // name or label the site lacks is passed over.
    void setPoses(const std::vector<MachinePose>& poses);

    // The site as data, and the site set from data: machines and parameters
    // by name and label (the caller has checked them), the rocks, the
    // keyframes, the chosen machine, the viewpoint, the camera and the plan
    // settings. Neither
    // tells of a change: whoever replaces the site says so.
    SiteState state() const;
    void assign(const SiteState& state);

    // Tells of a change: before it, with the site as it was, and after it,
    // with what it touched.
    void changing() const { aboutToChange.emit(); }
    void hasChanged(SiteChange change) const {
        changed.emit(change);
        if (change.edits()) edited.emit();
    }

    Signal<> aboutToChange;
    Signal<SiteChange> changed;
    Signal<> replaced;

    // Calls `listener` on every change of what the user built (a step
    // recorded, undone or redone), not on a change of the view on it: after
    // the listeners of `changed`, in the order connected.
    void whenEdited(std::function<void()> listener) { edited.connect(std::move(listener)); }

private:
    // Told after `changed` when the change edits the site, so that the
    // listeners of edits alone are not called on every change to find out.
    Signal<> edited;

    // The parts of a site made on its own.
    struct OwnParts : ViewpointChoice {
        SiteState::Viewpoint chosen() const override { return viewpoint; }
        void show(SiteState::Viewpoint shown) override { viewpoint = shown; }

        std::vector<Machine*> machines;
        std::vector<Rock> rocks;
        Machine* chosenMachine = nullptr;
        std::vector<Keyframe> keyframes;
        OrbitCamera camera;
        SiteState::Viewpoint viewpoint = SiteState::World;
    };

    OwnParts own;
    Places places;
    PlanSettings planSettings;
    PlanSight sight;
    SavedFile saved;
};

#endif
