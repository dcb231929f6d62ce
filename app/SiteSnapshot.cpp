#include "app/SiteSnapshot.h"

#include "app/MoundryWindow.h"

#include <FL/Fl_Browser.H>

void restoreSite(MoundryWindow& window, const SiteState& state) {
    Site& site = window.site;
    site.setPoses(state.machines);
    site.rocks() = state.rocks;
    window.services.get<KeyframePlayer>().rewind();
    site.keyframes() = state.keyframes;
    site.showViewpoint(state.viewpoint);
    site.setCameraPose(state.camera);
    site.plan() = state.plan;
    site.planSight() = state.planSight;

    // The list line and the sliders follow the chosen machine; selecting
    // also asks the view to redraw.
    Machine* selected = site.machineNamed(state.selected);
    window.machineList->deselect();
    for (int line = 1; line <= window.machineList->size(); ++line)
        if (window.machineList->data(line) == selected && selected)
            window.machineList->select(line);
    window.selectMachine(selected);
}
