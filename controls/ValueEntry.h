#ifndef MOUNDRY_CONTROLS_VALUEENTRY_H
#define MOUNDRY_CONTROLS_VALUEENTRY_H

#include "controls/EntryBox.h"

#include <functional>
#include <string>

class Fl_Valuator;

// A small box inside the main window that takes an exact value for one
// slider, opened by Enter on a focused slider: a heading naming the slider
// and its range ("Spin: -90 to 90"), the input, and a hint below it. A
// number within the slider's range is taken as typed, not rounded to the
// slider's step; anything else gets a message in place of the hint and
// changes nothing. Escape closes it, and so does a click outside it.
class ValueEntry : public EntryBox {
public:
    using Take = std::function<void(double)>;

    ValueEntry() = default;

    // Shows the entry with its top-left corner at (x, y) of the window it
    // is in, for the slider, holding its current value; `take` receives an
    // accepted value.
    void open(Fl_Valuator* slider, int x, int y, Take take);
    // Closes it, giving the keyboard back to its slider.
    void close();

    // Checks the typed text (called by Enter in the input): takes a valid
    // value and closes, or shows why not. Returns whether it was taken.
    bool submit() override;

    // Reads `text` as a value within [low, high]: true with the value, or
    // false with a message for the user.
    static bool parse(const char* text, double low, double high, double& value,
                      std::string& message);
    // A number as the entry shows it: up to nine significant digits.
    static std::string numberText(double value);

private:
    Fl_Valuator* slider = nullptr;
    Take take;
};

#endif
