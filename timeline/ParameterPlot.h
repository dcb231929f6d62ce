#ifndef MOUNDRY_TIMELINE_PARAMETERPLOT_H
#define MOUNDRY_TIMELINE_PARAMETERPLOT_H

#include "motion/KeyframeTrack.h"

#include <cstddef>
#include <vector>

class Machine;
class TimelineStrip;

// A plot of one machine's parameters over the keyframes, over the view just
// above the timeline's strip and on the same time axis: one curve a
// parameter, each scaled to its slider's range (widened to the values the
// keyframes give it), its label in its colour, and the cursor.
class ParameterPlot {
public:
    static constexpr int Height = 150;
    // Along a smooth segment, a curve has at most one point every this many
    // pixels across; a linear segment is one straight piece.
    static constexpr int SampleStep = 3;

    // Draws the plot in the band from `bottom` up (GL set for flat drawing in
    // the view's pixels), across the strip's width. Draws the band alone for
    // a track that does not name the machine.
    void draw(const KeyframeTrack& track, const Machine& machine, const TimelineStrip& strip,
              int bottom, double cursor);

    // The band alone, saying that the plot needs a chosen machine.
    void drawWithoutMachine(const TimelineStrip& strip, int bottom);

private:
    // The plot's dark, half-transparent band.
    static void drawBand(const TimelineStrip& strip, int bottom);
    // Adds a time inside the strip's span to the curves' points.
    void addTime(double seconds, const TimelineStrip& strip);

    // One curve's points in time and its parameter in each keyframe (kept
    // between frames so that drawing allocates nothing).
    std::vector<double> times;
    std::vector<const float*> found;
};

#endif
