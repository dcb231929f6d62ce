#include "app/MoundryWindow.h"
#include "app/SiteRoster.h"
#include "app/StandardStreams.h"

#include <FL/Fl.H>

// Builds the work site and runs the toolkit's loop until the window closes.
// Command-line arguments are ignored. The window and the machines live until
// the process ends; nothing is deleted at exit.
int main() {
    prepareStandardStreams();  // first, before the X connection takes a descriptor
    MoundryWindow* window = new MoundryWindow(50, 50);
    addSiteMachines(window);
    window->show();
    Fl::run();
    return 0;
}
