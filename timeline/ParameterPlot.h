#ifndef MOUNDRY_TIMELINE_PARAMETERPLOT_H
#define MOUNDRY_TIMELINE_PARAMETERPLOT_H

#include <vector>

class KeyframeTrack;
class Machine;
class TimelineStrip;

// A plot of one machine's parameters over the keyframes, over the view just
// above the timeline's strip and on the same time axis: one curve a
// parameter, each scaled to its slider's range (widened to the values the
// keyframes give it), its label in its colour, and the cursor.
class ParameterPlot {
public:
    static constexpr int Height = 150;
    // One point of a curve every this many pixels across.
    static constexpr int SampleStep = 3;

    // Draws the plot in the band from `bottom` up (GL set for flat drawing in
    // the view's pixels), across the strip's width. Draws the band alone for
    // a track that does not name the machine.
    void draw(const KeyframeTrack& track, const Machine& machine, const TimelineStrip& strip,
              int bottom, double cursor);

private:
    // The curves' values at the sample columns, parameter by parameter
    // (kept between frames so that drawing allocates nothing).
    std::vector<float> values;
    std::vector<double> columns;
};

#endif
