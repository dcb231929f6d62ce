#ifndef MOUNDRY_TIMELINE_TIMELINE_H
#define MOUNDRY_TIMELINE_TIMELINE_H

#include "scene/Keyframe.h"
#include "timeline/ParameterPlot.h"
#include "timeline/TimelineStrip.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class EditHistory;
class Fl_Widget;
class KeyframePlayer;
class KeyframeTimeEntry;
class KeyframeTrack;
class Machine;
class SiteHost;

// The timeline (L): a strip over the bottom of the site view that shows the
// keyframes in time and where playback is, scrubs through them and edits
// them, and (Shift+L) a plot of the chosen machine's parameters above it.
// The view's size and camera stay as they are; with the timeline hidden the
// view and every key are as without it.
//
// Scrubbing poses every machine at the cursor's time through the track's
// own interpolation, the sliders following, and stops a playback. A scrub,
// from press to release or over a run of step keys, is one undo step;
// choosing a keyframe is none, and each edit of the keyframes (moving one,
// removing it, putting one at the cursor, switching its easing) is one. A
// click or a drag places the cursor or a keyframe at the 1/100 s the strip
// shows; a double click on a tick opens an entry for its exact time.
class Timeline {
public:
    // One step of `,` and `.`: a frame at thirty frames a second.
    static constexpr double StepSeconds = 1.0 / 30;
    static constexpr std::size_t None = TimelineStrip::None;
    // The ranks of the strip and of the plot over it in the bottom layout:
    // the lowest, on the view's bottom edge.
    static constexpr int StripRank = 0;
    static constexpr int PlotRank = 5;

    Timeline();
    // Shows the host's KeyframeTrack, played by its KeyframePlayer, each
    // change a step of its EditHistory. Binds the timeline's keys with their
    // help, takes its places at the bottom of the view and its layer over
    // it, and takes the pointer over the strip. The keyframe time's entry
    // opens beside the bottom right corner of the host's view widget, over
    // the panel.
    void attach(SiteHost& host);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    bool shown = false;
    bool plotShown = false;
    std::size_t chosen = None;   // the keyframe whose tick was clicked
    std::size_t hovered = None;  // the keyframe whose tick is under the pointer
    // The plot, whose scale is its hovered curve's.
    const ParameterPlot& parameterPlot() const { return plot; }

    // L, and Shift+L (which shows the timeline too when it is hidden).
    void showOrHide();
    void showOrHidePlot();

    // The cursor: where playback is, or was left.
    double cursor() const;
    // Shows the site at `seconds`, within the track's span: one stretch of
    // a scrub, which goes on until endScrub or any other change.
    void scrubTo(double seconds);
    void endScrub();

    // The step keys: one frame back or on, the keyframe before or after the
    // cursor, the first or the last.
    void stepFrames(int frames);
    void toPreviousKeyframe();
    void toNextKeyframe();
    void toStart();
    void toEnd();

    // The edits of the keyframes, each one undo step.
    void removeChosen();
    void putAtCursor();
    void switchChosenEasing();
    // Moves the chosen keyframe to `seconds` within its neighbours, as part of
    // a drag of its tick (recorded when the drag ends).
    void dragChosenTo(double seconds);
    // Opens the entry for the time of keyframe `index`, and chooses it.
    void openTimeEntry(std::size_t index);
    // Moves keyframe `index` to `seconds` as one step (a typed time).
    void moveKeyframe(std::size_t index, double seconds);

    KeyframeTimeEntry* entry = nullptr;  // made when first opened; the window owns it

    // A mouse event over the site view at (x, y), in the toolkit's pixels of
    // the view (y down). Returns 1 when the strip took it: a press on it, the
    // drag and release that follow, the pointer moving over it.
    int handle(int event, int x, int y);

    // Draws the strip and the plot, over a view of this size.
    void draw(int width, int height);
    // The strip as it lies over the view now.
    const TimelineStrip& laidOutStrip();

private:
    struct Scrub;
    // A tick's drag at column x: moves its keyframe once the drag has left
    // the column it was pressed on.
    void moveTickTo(int x);
    // Lays the strip out where the bottom layout puts it now.
    void layOut();
    // The chosen machine's parameter whose curve on the shown plot is at
    // (x, up) in GL's pixels of the view, or None.
    std::size_t curveAt(int x, int up);
    // Replaces the keyframes as one undo step named `name` (the track holds
    // `after`).
    void recordKeyframes(std::vector<Keyframe> before, std::string name);
    // The step keys apply while the timeline is shown and no slider or
    // entry has the focus.
    bool keysApply() const;

    SiteHost* host = nullptr;
    Fl_Widget* anchor = nullptr;
    EditHistory* history = nullptr;
    KeyframeTrack* track = nullptr;
    KeyframePlayer* player = nullptr;
    TimelineStrip strip;
    ParameterPlot plot;
    std::vector<PlacedWords> words;  // the strip's and the plot's, drawn as one batch
    std::size_t stripPlace = 0, plotPlace = 0;

    std::unique_ptr<Scrub> scrub;  // the scrub under way
    bool recording = false;        // this timeline is recording a step
    enum Drag { NoDrag, Scrubbing, MovingTick } drag = NoDrag;
    std::vector<Keyframe> beforeDrag;  // the keyframes when a tick's drag began
    int pressColumn = 0;               // where the tick was pressed
    bool tickMoved = false;            // the drag has left that column
};

#endif
