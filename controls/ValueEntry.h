#ifndef MOUNDRY_CONTROLS_VALUEENTRY_H
#define MOUNDRY_CONTROLS_VALUEENTRY_H

#include <FL/Fl_Double_Window.H>

#include <functional>
#include <string>

class Fl_Box;
class Fl_Input;
class Fl_Valuator;

// A small window that takes an exact value for one slider, opened by Enter
// on a focused slider. A number within the slider's range is taken as typed,
// not rounded to the slider's step; anything else gets a message beside the
// input and changes nothing. Escape closes it.
class ValueEntry : public Fl_Double_Window {
public:
    using Take = std::function<void(double)>;

    ValueEntry();

    // Shows the input at this screen position for the slider, holding its
    // current value; `take` receives an accepted value.
    void open(Fl_Valuator* slider, int screenX, int screenY, Take take);

    // Checks the typed text (called by Enter in the input): takes a valid
    // value and closes, or shows why not. Returns whether it was taken.
    bool submit();

    // Reads `text` as a value within [low, high]: true with the value, or
    // false with a message for the user.
    static bool parse(const char* text, double low, double high, double& value,
                      std::string& message);

    Fl_Input* input;
    Fl_Box* message;

private:
    Fl_Valuator* slider = nullptr;
    Take take;
    std::string title;
    std::string messageText;
};

#endif
