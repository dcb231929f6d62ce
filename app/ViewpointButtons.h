#ifndef MOUNDRY_APP_VIEWPOINTBUTTONS_H
#define MOUNDRY_APP_VIEWPOINTBUTTONS_H

#include "scene/SiteState.h"
#include "scene/ViewpointChoice.h"

class Fl_Button;

// The viewpoint as the window's three radio buttons keep it: "driver" or
// "machine" when pressed, else "world" (which is never read).
class ViewpointButtons : public ViewpointChoice {
public:
    ViewpointButtons(Fl_Button* world, Fl_Button* machine, Fl_Button* driver);

    SiteState::Viewpoint chosen() const override;
    void show(SiteState::Viewpoint viewpoint) override;
    // The button that stands for `viewpoint`.
    Fl_Button* button(SiteState::Viewpoint viewpoint) const { return buttons[viewpoint]; }

private:
    Fl_Button* buttons[3];
};

#endif
