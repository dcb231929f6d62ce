#ifndef MOUNDRY_SCENE_VIEWPOINTCHOICE_H
#define MOUNDRY_SCENE_VIEWPOINTCHOICE_H

#include "scene/SiteState.h"

// Where the chosen viewpoint is kept: the main window's radio buttons, or a
// plain value for a site with no window.
class ViewpointChoice {
public:
    virtual ~ViewpointChoice() = default;
    virtual SiteState::Viewpoint chosen() const = 0;
    // Shows `viewpoint` as chosen, without telling anyone.
    virtual void show(SiteState::Viewpoint viewpoint) = 0;
};

#endif
