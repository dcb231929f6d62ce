#ifndef MOUNDRY_CONTROLS_PARAMETERSLIDER_H
#define MOUNDRY_CONTROLS_PARAMETERSLIDER_H

#include <FL/Fl_Value_Slider.H>

// One of the panel's parameter sliders. Its value box shows the value as the
// slider's step rounds it, the toolkit's own way, except a value that is not
// whole and is not the parameter's start value: the slider's own moves only
// make whole values, so such a value was put there by a solve, a typed
// value, an opened file or a playback, and it shows up to two decimals
// ("2.5", "0.25") so that the pose can be read. A start value shows as it
// always has (the crane's extensions start at 0.5 and show "0").
class ParameterSlider : public Fl_Value_Slider {
public:
    ParameterSlider(int x, int y, int w, int h, const char* label);

    // The bound parameter's start value.
    void startValue(double value) { start = value; }

    // The value box's text.
    int format(char* buffer) override;

    // `value` with up to two decimals, trailing zeros dropped: "2.5", "0.25",
    // "-1.33", "3"; never "-0".
    static void writeDecimals(double value, char* buffer, int size);

private:
    double start = 0;
};

#endif
