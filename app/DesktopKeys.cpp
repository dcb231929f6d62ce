/*
 * Adds the F11 shortcut to the site host; the handler asks the window for its state at each press,
 * so it needs no flag of its own.
 */
#include "app/DesktopKeys.h"

#include "app/MoundryWindow.h"

#include <FL/Enumerations.H>

void DesktopKeys::attach(SiteHost& host) {
    MoundryWindow* window = &host.services.get<MoundryWindow>();
    constexpr KeyHelp FullScreenHelp{"Keys", "F11", "full screen on and off"};
    host.shortcuts.add(FL_F + 11, 0, FullScreenHelp, [window] {
        if (window->fullscreen_active())
            window->fullscreen_off();
        else
            window->fullscreen();
    });
}
