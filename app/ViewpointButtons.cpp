/*
 * Holds no viewpoint of its own: the pressed radio button is the state, which chosen() reads and
 * show() sets, with the enumerators as array indexes.
 */
#include "app/ViewpointButtons.h"

#include <FL/Fl_Button.H>

ViewpointButtons::ViewpointButtons(Fl_Button* world, Fl_Button* machine, Fl_Button* driver)
    : buttons{world, machine, driver} {
}

SiteState::Viewpoint ViewpointButtons::chosen() const {
    if (buttons[SiteState::Driver]->value()) return SiteState::Driver;
    if (buttons[SiteState::Chase]->value()) return SiteState::Chase;
    return SiteState::World;
}

void ViewpointButtons::show(SiteState::Viewpoint viewpoint) {
    buttons[viewpoint]->setonly();
}
