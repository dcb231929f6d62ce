#ifndef MOUNDRY_PLAN_PLANVIEW_H
#define MOUNDRY_PLAN_PLANVIEW_H

#include "geometry/MachineFootprint.h"

#include <vector>

class SiteHost;
class ViewProjection;

// The plan (N): the site straight down through an orthographic projection,
// true north up, at first the floor filling the view; N again shows the
// viewpoint as it was. Over it: a grid with its coordinates in the site's
// unit (easting along the top, northing down the left), a scale bar, a
// north arrow and each machine's footprint with its name. The wheel zooms
// about the pointer, the middle button pans, a left click chooses the
// machine whose footprint is under it, the right button does nothing (the
// plan does not turn); F and Shift+F (the camera's keys) frame the chosen
// machine and the site in the plan. Choosing a viewpoint with its button leaves the plan.
//
// The plan is kept with the site (Site::planSight), so a site saved in it
// opens in it; showing or leaving it is no undo step, as a camera's move is
// none. The view's draw pass loads the plan's projection in place of the
// camera's while it is shown (PlanSight::load); with the plan unused
// nothing of it is drawn or worked out.
class PlanView {
public:
    void attach(SiteHost& host);

    // Shows the plan at the floor's span, or leaves it.
    void toggle();
    // The footprints drawn last, one per machine in list order (empty where
    // a shape could not be read).
    const std::vector<MachineFootprint>& footprints() const { return kept; }

    // Whether the footprints and the machines' names are drawn over the
    // plan; they always are, but for the bare plan the benchmarks time the
    // full plan against.
    bool outlined = true;

private:
    void prepare();
    void draw(int width, int height) const;
    int handle(int event);
    double north() const;

    SiteHost* host = nullptr;
    std::vector<MachineFootprint> kept;
    std::vector<unsigned long> keptReadings;  // the pose readings they are of
    bool panning = false;
    int lastX = 0, lastY = 0;
};

#endif
