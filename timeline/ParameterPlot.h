#ifndef MOUNDRY_TIMELINE_PARAMETERPLOT_H
#define MOUNDRY_TIMELINE_PARAMETERPLOT_H

#include "motion/KeyframeTrack.h"
#include "render/ViewOverlay.h"

#include <cstddef>
#include <vector>

class Machine;
class TimelineStrip;

// A plot of one machine's parameters over the keyframes, over the view just
// above the timeline's strip and on the same time axis: one curve a
// parameter, each scaled to its slider's range (widened to the values the
// keyframes give it), its label in its colour, and the cursor. The value
// scale is the chosen curve's (the one under the pointer, else the first):
// its lowest and highest values written at the axis's two ends in its
// colour, and a line at 0 where 0 is within them.
class ParameterPlot {
public:
    static constexpr int Height = 150;
    // How far the pointer may be from a curve, up or down, and be over it.
    static constexpr int CurveReach = 6;
    static constexpr std::size_t None = std::size_t(-1);
    // Along a smooth segment, a curve has at most one point every this many
    // pixels across; a linear segment is one straight piece.
    static constexpr int SampleStep = 3;

    // Draws the plot's band and curves from `bottom` up (GL set for flat
    // drawing in the view's pixels, the strip's font chosen), across the
    // strip's width, and adds its scale's values and labels to `words`, for
    // the caller to draw in one batch with the strip's before drawCursor.
    // Draws the band alone for an empty track.
    void draw(const KeyframeTrack& track, const Machine& machine, const TimelineStrip& strip,
              int bottom, std::vector<PlacedWords>& words);

    // The cursor's line across the curves, drawn over the plot's words.
    void drawCursor(const KeyframeTrack& track, const TimelineStrip& strip, int bottom,
                    double cursor) const;

    // The band alone, with the words saying that the plot needs a chosen
    // machine added to `words`.
    void drawWithoutMachine(const TimelineStrip& strip, int bottom,
                            std::vector<PlacedWords>& words);

    // The parameter whose curve, drawn from `bottom` up, passes within
    // CurveReach of (x, y) in the view's pixels (y up), the nearest one when
    // several do; None when none does or the point is off the plot.
    std::size_t curveAt(const KeyframeTrack& track, const Machine& machine,
                        const TimelineStrip& strip, int bottom, int x, int y);

    // The parameter whose curve is under the pointer (the timeline sets it),
    // or None.
    std::size_t hovered = None;

private:
    // A curve's values from `lowest` at the plot's foot to `highest` at its
    // top.
    struct Scale {
        float lowest, highest;
    };
    // Looks parameter `p`'s value up in every keyframe (into `found`) and
    // gives its curve's scale.
    Scale lookUp(const KeyframeTrack& track, const Machine& machine, std::size_t p);
    // The plot's dark, half-transparent band.
    static void drawBand(const TimelineStrip& strip, int bottom);
    // Adds a time inside the strip's span to the curves' points.
    void addTime(double seconds, const TimelineStrip& strip);

    // One curve's points in time and its parameter in each keyframe (kept
    // between frames so that drawing allocates nothing).
    std::vector<double> times;
    std::vector<const float*> found;
    // The scale's values as the last draw wrote them.
    char lowestText[16] = {}, highestText[16] = {};
};

#endif
