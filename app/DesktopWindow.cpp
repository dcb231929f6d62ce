/*
 * Gives the main window its desktop class, icon and smallest size, and lays out its view and
 * panel.
 */
#include "app/DesktopWindow.h"

#include "app/MoundryWindow.h"
#include "app/ProgramIcon.h"
#include "app/SiteDisplay.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>

namespace {

// The icon as an image the toolkit can hand to the desktop, over the
// program's own pixels.
const Fl_RGB_Image* programIcon() {
    // Made on the first call and kept for the program's life, so the pointer given to the window
    // stays valid; 3 is the bytes a pixel.
    static const Fl_RGB_Image* image =
        new Fl_RGB_Image(ProgramIconRgb, ProgramIconWidth, ProgramIconHeight, 3);
    return image;
}

}  // namespace

void makeDesktopWindow(MoundryWindow* window) {
    window->xclass(WindowClass);
    window->icon(programIcon());
    window->size_range(MinWidth, MinHeight);
    window->userResizable = true;
}

void layOutSiteWindow(MoundryWindow* window) {
    const int width = window->w();
    const int height = window->h();
    constexpr int panelWidth = MoundryWindow::PanelWidth, margin = MoundryWindow::ViewMargin;
    // The margin runs left of, above and below the view; its right edge meets the panel, which is
    // moved but not resized.
    window->view->resize(margin, margin, width - panelWidth - margin, height - 2 * margin);
    window->panel->position(width - panelWidth, 0);
}
