#include "host/DialogKeys.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

int DialogKeys::opened = 0;
std::optional<DialogKeys::Clock::time_point> DialogKeys::lastClosed;
std::vector<const Fl_Window*> DialogKeys::windowsBefore;

DialogKeys::Open::Open() {
    // The toolkit's own dispatch stands in until the first dialog; the GTK
    // file chooser sets one of its own while it runs and puts this one back.
    if (!Fl::event_dispatch()) Fl::event_dispatch(dispatch);
    if (!holding()) windowsBefore.clear();
    for (const Fl_Window* shown = Fl::first_window(); shown; shown = Fl::next_window(shown))
        windowsBefore.push_back(shown);
    ++opened;
}

DialogKeys::Open::~Open() {
    --opened;
    lastClosed = Clock::now();
}

bool DialogKeys::holding(Clock::time_point now) {
    if (opened > 0) return true;
    return lastClosed && now - *lastClosed < std::chrono::duration<double>(QuietSeconds);
}

int DialogKeys::dispatch(int event, Fl_Window* window) {
    if ((event == FL_KEYDOWN || event == FL_KEYUP) && window && holding()) {
        const Fl_Window* top = window->top_window() ? window->top_window() : window;
        for (const Fl_Window* before : windowsBefore)
            if (before == top) return 0;
    }
    return Fl::handle_(event, window);
}
