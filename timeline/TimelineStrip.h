#ifndef MOUNDRY_TIMELINE_TIMELINESTRIP_H
#define MOUNDRY_TIMELINE_TIMELINESTRIP_H

#include "render/ViewOverlay.h"

#include <cstddef>
#include <vector>

class KeyframeTrack;

// The timeline's strip over the bottom of the site view: the track's span as
// a line, a tick for each keyframe (linear segments grey, smooth ones blue),
// the cursor at the current time, and the time of the keyframe under the
// pointer. It maps between the track's seconds and the view's pixels (x from
// the left, y up from the bottom, as GL counts them), and finds the tick
// under a point.
class TimelineStrip {
public:
    static constexpr int Height = 44;
    // The span's ends stand this far in from the strip's sides.
    static constexpr int Inset = 28;
    // How far a press may miss a tick and still take it.
    static constexpr int TickReach = 5;
    static constexpr std::size_t None = std::size_t(-1);
    // The span runs on this long past the last keyframe, where K appends.
    static constexpr double RunPast = 1;

    // Places the strip in the view and takes the track's span: from 0 s (or
    // the first keyframe, when it is earlier) to RunPast after the last
    // keyframe; an empty track spans 0 to RunPast.
    void layout(int x, int y, int width, const KeyframeTrack& track);
    // The span's ends for the track, as layout takes them.
    static double spanStart(const KeyframeTrack& track);
    static double spanEnd(const KeyframeTrack& track);

    bool contains(int x, int y) const;
    // The time at pixel column x, within the span; the column of a time.
    double secondsAt(int x) const;
    float columnOf(double seconds) const;
    // The time at pixel column x on the span's line drawn on past its ends.
    double timeAt(int x) const;
    // The keyframe whose tick is within TickReach of (x, y), the nearest one
    // when several are; None when there is none.
    std::size_t tickAt(int x, int y, const KeyframeTrack& track) const;

    // Draws the strip (GL set for flat drawing in the view's pixels, as
    // drawOverView sets it): a ruler in seconds below the span, the chosen
    // keyframe's tick marked, the time of the `hovered` one written above it.
    // The times are added to `words` rather than drawn, so that the caller
    // draws them in one batch with the plot's (the texts stay here until the
    // next draw).
    void draw(const KeyframeTrack& track, double cursor, std::size_t chosen, std::size_t hovered,
              std::vector<PlacedWords>& words);

    int left = 0, bottom = 0, width = 0;
    double start = 0, end = 1;

    // The most marks the ruler draws along the span.
    static constexpr std::size_t MostRulerMarks = 64;

private:
    // The texts of the times the last draw added to its words.
    char ends[2][32] = {};
    char markTexts[MostRulerMarks][16] = {};
    char hoveredTime[32] = {}, cursorTime[32] = {};
};

// A time as the strip writes it: "1.25 s".
void formatSeconds(double seconds, char* text, std::size_t size);
// A time kept to the 1/100 s the strip shows it to: where a click or a drag
// places the cursor or a keyframe.
double toShownSeconds(double seconds);

#endif
