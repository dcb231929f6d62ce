#include "app/DesktopWindow.h"

#include "app/MoundryWindow.h"
#include "app/ProgramIcon.h"
#include "app/SiteDisplay.h"
#include "picture/ViewPicture.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>

#include <stdexcept>
#include <string>

namespace {

// The icon as an image the toolkit can hand to the desktop, decoded once.
const Fl_RGB_Image* programIcon() {
    static ViewPicture picture;
    static Fl_RGB_Image* image = [] {
        try {
            picture = ViewPicture::fromPng(
                std::string(reinterpret_cast<const char*>(ProgramIconPng), ProgramIconPngSize));
        } catch (const std::runtime_error&) {
            return static_cast<Fl_RGB_Image*>(nullptr);
        }
        return new Fl_RGB_Image(picture.rgb.data(), picture.width, picture.height, 3);
    }();
    return image;
}

}  // namespace

void addDesktopKeys(MoundryWindow* window) {
    constexpr KeyHelp FullScreenHelp{"Keys", "F11", "full screen on and off"};
    window->shortcuts.add(FL_F + 11, 0, FullScreenHelp, [window] {
        if (window->fullscreen_active())
            window->fullscreen_off();
        else
            window->fullscreen();
    });
}

void makeDesktopWindow(MoundryWindow* window) {
    window->xclass(WindowClass);
    if (const Fl_RGB_Image* icon = programIcon()) window->icon(icon);
    window->size_range(MinWidth, MinHeight);
    window->userResizable = true;
}

void layOutSiteWindow(MoundryWindow* window) {
    const int width = window->w();
    const int height = window->h();
    constexpr int panelWidth = MoundryWindow::PanelWidth, margin = MoundryWindow::ViewMargin;
    window->view->resize(margin, margin, width - panelWidth - margin, height - 2 * margin);
    window->panel->position(width - panelWidth, 0);
}
