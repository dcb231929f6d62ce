/*
 * Opening keeps a keyframe's time, its bounds and a callback; submitting checks the typed text
 * against those bounds and hands the accepted time to the callback.
 */
#include "timeline/KeyframeTimeEntry.h"

#include "controls/ValueEntry.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>

#include <utility>

KeyframeTimeEntry::KeyframeTimeEntry() {
    // Regular, as the tool target's: the range goes in the hint below.
    heading->labelfont(FL_HELVETICA);
}

void KeyframeTimeEntry::open(std::size_t index, double seconds, double from, double to, int x,
                             int y, Take onTake) {
    take = std::move(onTake);
    opened = seconds;
    earliest = from;
    latest = to;
    openedText = ValueEntry::numberText(seconds);
    hint = ValueEntry::numberText(from) + " to " + ValueEntry::numberText(to) +
           " s; Enter takes it, Escape closes";
    openAt(x, y, "Keyframe " + std::to_string(index + 1) + " time, s", openedText, hint.c_str());
}

bool KeyframeTimeEntry::submit() {
    double seconds = opened;
    std::string why;
    // Untouched text skips the parse and its range check, so the time goes back exactly as given,
    // whatever digits numberText wrote.
    if (openedText != input->value() &&
        !ValueEntry::parse(input->value(), earliest, latest, seconds, why)) {
        refuse(std::move(why));
        return false;
    }
    hide();
    // Needs an earlier open(): an empty std::function throws when called.
    take(seconds);
    return true;
}
