#ifndef MOUNDRY_TIMELINE_KEYFRAMETIMEENTRY_H
#define MOUNDRY_TIMELINE_KEYFRAMETIMEENTRY_H

#include "controls/EntryBox.h"

#include <cstddef>
#include <functional>
#include <string>

// A small box inside the main window that takes an exact time for one
// keyframe, opened by a double click on its tick: a heading naming the
// keyframe, the input holding its time, and a hint with the times it may
// take (between its neighbours). A number in that range is taken as typed;
// anything else gets a message in place of the hint and changes nothing.
// Escape closes it, and so does a click outside it.
class KeyframeTimeEntry : public EntryBox {
public:
    using Take = std::function<void(double)>;

    KeyframeTimeEntry();

    // Shows the entry with its top-left corner at (x, y) of the window it is
    // in, for keyframe `index` (counted from 0) at `seconds`, which may move
    // from `earliest` to `latest`; `take` receives an accepted time.
    void open(std::size_t index, double seconds, double earliest, double latest, int x, int y,
              Take take);

    // Checks the typed text (called by Enter in the input): takes a valid
    // time and closes, or shows why not. Text left as it opened is the
    // keyframe's time itself. Returns whether it was taken.
    bool submit() override;

private:
    Take take;
    double opened = 0, earliest = 0, latest = 0;
    std::string openedText, hint;
};

#endif
