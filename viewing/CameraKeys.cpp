/*
 * Binds the camera keys to actions on the host's world camera or plan. Framing measures a box with
 * machineBox or siteBox and passes it to frameBox, which picks the camera to move. The handlers
 * keep no state of their own: they read the host afresh at each press, and hold it by reference,
 * so it must outlive them.
 */
#include "viewing/CameraKeys.h"

#include "host/SiteHost.h"
#include "render/OrbitCamera.h"
#include "render/PlanSight.h"
#include "viewing/SiteBounds.h"

#include <FL/Enumerations.H>

namespace {

constexpr KeyHelp FrameHelp{"Keys", "F, Shift+F", "frame the chosen machine, the whole site"};
constexpr KeyHelp PlanHelp{"Keys", "V, Shift+V", "look down on the site, level from the side"};
constexpr KeyHelp OrbitHelp{"Keys", "O", "right-drag: arcball or level orbit"};
constexpr KeyHelp MiddleHelp{"Mouse (world view only)", "middle-drag", "pan the world camera"};

// Shows the world camera, moved by `move`, and redraws.
template <typename Move>
void moveWorldCamera(SiteHost& host, Move move) {
    if (host.site.viewpoint() != SiteState::World) host.setViewpoint(SiteState::World);
    move(host.site.camera());
    host.redrawView();
}

// Frames `box` in the plan while it is shown, else with the world camera.
void frameBox(SiteHost& host, const SceneBox& box) {
    PlanSight& plan = host.site.planSight();
    // The plan's branch leaves the world camera and the current viewpoint untouched.
    if (!plan.shown) {
        moveWorldCamera(host, [&](OrbitCamera& camera) { camera.frame(box); });
        return;
    }
    plan.frame(box, host.viewWidth(), host.viewHeight(), host.site.plan().north);
    host.redrawView();
}

// Gives the level orbit's wheel the site as it stands now, to keep inside
// the far plane.
void measureSite(SiteHost& host) {
    OrbitCamera& camera = host.site.camera();
    // siteBox walks and draws the whole scene in the view's GL context, so it runs only for a
    // shown view and while the level orbit is on; otherwise camera.site keeps its last box.
    if (camera.levelOrbit && host.viewShown()) camera.site = siteBox(host);
}

}  // namespace

void CameraKeys::attach(SiteHost& host) {
    host.site.camera().middleButtonPans = true;
    host.site.whenEdited([&host] { measureSite(host); });
    host.site.replaced.connect([&host] { measureSite(host); });
    host.shortcuts.describe(MiddleHelp);
    host.shortcuts.add('f', 0, FrameHelp, [&host] {
        Machine* machine = host.site.chosen();
        if (!machine) {
            host.showNotice("F frames the chosen machine: choose one first (Shift+F: the site)");
            return;
        }
        frameBox(host, machineBox(host, *machine));
    });
    host.shortcuts.add('f', FL_SHIFT, FrameHelp, [&host] { frameBox(host, siteBox(host)); });
    // Unlike F, these go to the world camera even while the plan is shown.
    host.shortcuts.add('v', 0, PlanHelp,
                       [&host] { moveWorldCamera(host, [](OrbitCamera& c) { c.planView(); }); });
    host.shortcuts.add('v', FL_SHIFT, PlanHelp,
                       [&host] { moveWorldCamera(host, [](OrbitCamera& c) { c.sideView(); }); });
    host.shortcuts.add('o', 0, OrbitHelp, [&host] {
        OrbitCamera& camera = host.site.camera();
        camera.levelOrbit = !camera.levelOrbit;
        // Comes after the switch, since measureSite does nothing under the arcball: edits made
        // meanwhile were not measured, and this catches up.
        measureSite(host);
        host.showNotice(
            camera.levelOrbit
                ? "Level orbit: right-drag turns about the vertical and tilts (O: arcball)"
                : "Arcball: right-drag turns the site freely (O: level orbit)");
    });
}
