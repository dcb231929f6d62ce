#include "timeline/Timeline.h"

#include "edit/EditHistory.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"
#include "render/ViewOverlay.h"
#include "timeline/KeyframeTimeEntry.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Window.H>
#include <FL/gl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The timeline's keys, shown in the help under their own headings: the
// edits apply while the timeline is shown, the steps also need the keyboard
// focus off the sliders and the entry (which keep Home and End).
constexpr const char* EditGroup = "Timeline (while shown)";
constexpr const char* StepGroup = "Timeline (shown, no slider focused)";
constexpr KeyHelp ShowHelp{"Keys", "L, Shift+L", "timeline; plot of the chosen machine"};
constexpr KeyHelp KeyframeStepHelp{StepGroup, "[ / ]", "the keyframe before / after"};
constexpr KeyHelp FrameStepHelp{StepGroup, ". / ,", "a frame (1/30 s) on / back"};
constexpr KeyHelp EndsHelp{StepGroup, "Home, End", "start, end of the keyframes"};
constexpr KeyHelp DeleteHelp{EditGroup, "Delete", "remove the chosen keyframe"};
constexpr KeyHelp PutHelp{EditGroup, "K", "keyframe at the cursor (replaces one there)"};
constexpr KeyHelp EaseHelp{EditGroup, "I", "chosen keyframe's segment linear or smooth"};
constexpr KeyHelp ScrubHelp{EditGroup, "click, drag the strip", "scrub; a tick: choose, move"};
constexpr KeyHelp TimeHelp{EditGroup, "double-click a tick", "type its keyframe's time"};

// What an edit of keyframe `index` (counted from 0) says in the view:
// "keyframe 3 at 2.25 s replaced".
std::string keyframeNotice(std::size_t index, double seconds, const std::string& what) {
    // People count keyframes from 1, so index 2 reads "keyframe 3"; an empty `what` leaves just
    // the number and time.
    char time[32];
    formatSeconds(seconds, time, sizeof time);
    std::string notice = "keyframe " + std::to_string(index + 1) + " at " + time;
    return what.empty() ? notice : notice + " " + what;
}

}  // namespace

// A scrub under way: every machine's parameters before it, and whether its
// step is recorded and the scrub went on after that.
struct Timeline::Scrub {
    std::vector<ParameterEdit> edits;
    bool recorded = false;
    bool movedSinceRecorded = false;
};

Timeline::Timeline() = default;

void Timeline::attach(SiteHost& onHost) {
    host = &onHost;
    anchor = onHost.viewWidget();
    history = &onHost.services.get<EditHistory>();
    track = &onHost.services.get<KeyframeTrack>();
    player = &onHost.services.get<KeyframePlayer>();
    host->shortcuts.add('l', 0, ShowHelp, [this] { showOrHide(); });
    host->shortcuts.add('l', FL_SHIFT, ShowHelp, [this] { showOrHidePlot(); });

    host->shortcuts.addCondition(EditGroup, [this] { return shown; });
    host->shortcuts.addOptional(FL_Delete, 0, DeleteHelp, [this] {
        // With no keyframe chosen, Delete goes on to "Clear Rocks".
        if (chosen >= track->keyframes.size()) return false;
        removeChosen();
        return true;
    });
    host->shortcuts.add('k', 0, PutHelp, [this] { putAtCursor(); });
    host->shortcuts.add('i', 0, EaseHelp, [this] { switchChosenEasing(); });

    host->shortcuts.addCondition(StepGroup, [this] { return keysApply(); });
    host->shortcuts.add('[', 0, KeyframeStepHelp, [this] { toPreviousKeyframe(); });
    host->shortcuts.add(']', 0, KeyframeStepHelp, [this] { toNextKeyframe(); });
    host->shortcuts.add('.', 0, FrameStepHelp, [this] { stepFrames(1); });
    host->shortcuts.add(',', 0, FrameStepHelp, [this] { stepFrames(-1); });
    host->shortcuts.add(FL_Home, 0, EndsHelp, [this] { toStart(); });
    host->shortcuts.add(FL_End, 0, EndsHelp, [this] { toEnd(); });
    host->shortcuts.describe(ScrubHelp);
    host->shortcuts.describe(TimeHelp);
    EntryBox::closeOnEscapeOrClickOutside(*host, [this] { return entry; });

    stripPlace = host->bottom.add(StripRank, [this] { return shown ? TimelineStrip::Height : 0; });
    plotPlace = host->bottom.add(PlotRank,
                                 [this] { return shown && plotShown ? ParameterPlot::Height : 0; });
    host->layers.add(
        ViewLayers::Bottom, [this] { return shown; },
        [this](int width, int height) { draw(width, height); });

    // Anything else that changes the site, and any key but the step keys,
    // ends a scrub: the next one is a step of its own. A chosen keyframe
    // that a step (or its undo) takes away is chosen no more.
    host->site.whenEdited([this] {
        if (!recording) scrub.reset();
        if (chosen >= track->keyframes.size()) chosen = None;
    });
    host->keyPressed.connect([this](int key, int) {
        const bool stepKey =
            key == '[' || key == ']' || key == ',' || key == '.' || key == FL_Home || key == FL_End;
        if (!stepKey && !(key >= FL_Shift_L && key <= FL_Alt_R)) endScrub();
    });
    host->pointer.add([this](int event) { return handle(event, Fl::event_x(), Fl::event_y()); });
    host->site.replaced.connect([this] {
        scrub.reset();
        chosen = hovered = None;
        if (entry) entry->hide();
    });
    // Offered to the host, where whatever needs this feature finds it by type.
    onHost.services.offer(*this);
}

Timeline::~Timeline() = default;

bool Timeline::keysApply() const {
    if (!shown) return false;
    const Fl_Widget* focus = Fl::focus();
    // With no focused widget both casts give null, so the keys apply.
    return !dynamic_cast<const Fl_Valuator*>(focus) && !dynamic_cast<const Fl_Input_*>(focus);
}

void Timeline::showOrHide() {
    endScrub();
    shown = !shown;
    if (!shown) {
        chosen = hovered = None;
        if (entry) entry->hide();
    }
    host->redrawView();
}

void Timeline::showOrHidePlot() {
    if (!shown) {
        shown = true;
        plotShown = true;
    } else {
        plotShown = !plotShown;
    }
    plot.hovered = ParameterPlot::None;
    host->redrawView();
}

double Timeline::cursor() const {
    return player->position;
}

void Timeline::scrubTo(double seconds) {
    if (track->empty()) return;
    // The cursor may stand before the first keyframe, from 0 s, and run on
    // past the last one, where K appends; the machines hold the nearest
    // keyframe's pose there.
    seconds = std::clamp(seconds, TimelineStrip::spanStart(*track), TimelineStrip::spanEnd(*track));
    player->seek(seconds);
    const std::vector<Machine*>& machines = host->site.machines();
    if (!scrub) {
        scrub = std::make_unique<Scrub>();
        for (Machine* machine : machines)
            scrub->edits.push_back({machine, machine->parameters, {}});
    }
    track->pose(seconds, machines);
    if (scrub->recorded) {
        // The step ends where the scrub is now, however far it goes on after
        // being recorded: nothing else changed the site since (that would
        // have ended the scrub).
        history->extendLast();
        scrub->movedSinceRecorded = true;
    } else {
        bool moved = false;
        for (ParameterEdit& edit : scrub->edits) {
            edit.after = edit.machine->parameters;
            moved = moved || edit.after != edit.before;
        }
        if (moved) {
            EditStep step;
            step.parameters = scrub->edits;
            recording = true;
            history->record(std::move(step), "scrub");
            recording = false;
            scrub->recorded = true;
        }
    }
    host->showParameters();
}

void Timeline::endScrub() {
    if (!scrub) return;
    const bool changedAgain = scrub->recorded && scrub->movedSinceRecorded;
    scrub.reset();
    // The site changed again after the step was first recorded.
    if (changedAgain) {
        recording = true;
        host->site.hasChanged({SiteChange::Machines});
        recording = false;
    }
}

void Timeline::stepFrames(int frames) {
    scrubTo(cursor() + frames * StepSeconds);
}

void Timeline::toPreviousKeyframe() {
    scrubTo(track->previousTime(cursor()));
}

void Timeline::toNextKeyframe() {
    scrubTo(track->nextTime(cursor()));
}

void Timeline::toStart() {
    if (!track->empty()) scrubTo(track->startSeconds());
}

void Timeline::toEnd() {
    if (!track->empty()) scrubTo(track->endSeconds());
}

void Timeline::recordKeyframes(std::vector<Keyframe> before, std::string name) {
    // The history puts the keyframes back (a playback stops before any
    // undo or redo).
    EditStep step;
    step.others().keyframes.reset(new KeyframeEdit{std::move(before), track->keyframes});
    endScrub();
    history->record(std::move(step), std::move(name));
    host->redrawView();
}

void Timeline::removeChosen() {
    if (chosen >= track->keyframes.size()) return;
    std::vector<Keyframe> before = track->keyframes;
    track->remove(chosen);
    host->showNotice(keyframeNotice(chosen, before[chosen].seconds, "removed"));
    chosen = None;
    hovered = None;
    recordKeyframes(std::move(before), "keyframe removed");
}

void Timeline::putAtCursor() {
    std::vector<Keyframe> before = track->keyframes;
    const bool replacing = track->keyframeAt(cursor()) != KeyframeTrack::None;
    const std::size_t put = track->put(cursor(), host->site.machines());
    if (put == KeyframeTrack::None) return;
    chosen = put;
    host->showNotice(
        keyframeNotice(put, track->keyframes[put].seconds, replacing ? "replaced" : ""));
    recordKeyframes(std::move(before), replacing ? "keyframe replaced" : "keyframe");
}

void Timeline::switchChosenEasing() {
    if (chosen >= track->keyframes.size()) {
        host->showNotice("I eases the chosen keyframe's segment: click its tick first");
        return;
    }
    // The last keyframe starts no segment: its easing would change nothing.
    if (chosen + 1 == track->keyframes.size()) {
        host->showNotice("The last keyframe starts no segment to ease");
        return;
    }
    std::vector<Keyframe> before = track->keyframes;
    track->toggleEasing(chosen);
    const char* ease = track->keyframes[chosen].ease == Easing::Smooth ? "smooth" : "linear";
    host->showNotice(keyframeNotice(chosen, track->keyframes[chosen].seconds,
                                    std::string("starts a ") + ease + " segment"));
    recordKeyframes(std::move(before), std::string(ease) + " segment");
}

void Timeline::dragChosenTo(double seconds) {
    if (chosen >= track->keyframes.size()) return;
    track->move(chosen, seconds);
    host->redrawView();
}

void Timeline::openTimeEntry(std::size_t index) {
    if (index >= track->keyframes.size() || !anchor) return;
    chosen = index;
    // Its neighbours bound the time, as a drag of the tick; the strip starts
    // at 0 s.
    const std::vector<Keyframe>& keyframes = track->keyframes;
    const double seconds = keyframes[index].seconds;
    const double earliest = index > 0 ? keyframes[index - 1].seconds + KeyframeTrack::SmallestGap
                                      : std::min(0.0, seconds);
    const double latest = index + 1 < keyframes.size()
                              ? keyframes[index + 1].seconds - KeyframeTrack::SmallestGap
                              : KeyframeTrack::LatestSeconds;
    Fl_Window* top = anchor->top_window();
    if (!entry) {
        // The window owns it, as its last child: over the panel, which lies
        // to the right of the view. (Over the view it would be hidden, the
        // view being a window of its own.)
        entry = new KeyframeTimeEntry;
        top->add(entry);
    }
    const int y = anchor->y() + anchor->h() - entry->h() - EntryBox::Inset;
    entry->open(index, seconds, earliest, latest, entry->leftBeside(*anchor), std::max(0, y),
                [this, index](double typed) { moveKeyframe(index, typed); });
    host->redrawView();
}

void Timeline::moveKeyframe(std::size_t index, double seconds) {
    if (index >= track->keyframes.size()) return;
    std::vector<Keyframe> before = track->keyframes;
    track->move(index, seconds);
    if (track->keyframes[index].seconds == before[index].seconds) return;
    recordKeyframes(std::move(before), "keyframe moved");
}

void Timeline::moveTickTo(int x) {
    // A click that stays on its column chooses the keyframe and leaves its
    // time as it is, even where the tick is a fraction of a pixel away.
    if (x != pressColumn) tickMoved = true;
    if (!tickMoved || chosen >= beforeDrag.size()) return;
    // The strip starts at 0 s: a drag takes a keyframe no earlier (one that
    // a file put before 0 s no earlier than it was).
    const double earliest = std::min(0.0, beforeDrag[chosen].seconds);
    dragChosenTo(std::max(earliest, toShownSeconds(strip.timeAt(x))));
}

void Timeline::layOut() {
    const BottomLayout::Band band = host->bottom.band(stripPlace, host->viewWidth());
    // While a tick is dragged the span stays as it was at the press, so the
    // first or last keyframe can be dragged beyond it.
    const double start = strip.start, end = strip.end;
    strip.layout(band.x, band.y, band.width, *track);
    if (drag == MovingTick) {
        strip.start = start;
        strip.end = end;
    }
}

int Timeline::handle(int event, int x, int y) {
    if (!shown) return 0;
    layOut();
    const int up = host->viewHeight() - 1 - y;  // GL's rows, from the bottom
    switch (event) {
    case FL_PUSH: {
        if (!strip.contains(x, up)) return 0;
        endScrub();
        const std::size_t tick = strip.tickAt(x, up, *track);
        if (tick != None && Fl::event_clicks() > 0) {
            // The second press of a double click: the first chose the tick.
            drag = NoDrag;
            openTimeEntry(tick);
        } else if (tick != None) {
            chosen = tick;
            drag = MovingTick;
            pressColumn = x;
            tickMoved = false;
            beforeDrag = track->keyframes;
            host->redrawView();
        } else {
            drag = Scrubbing;
            scrubTo(toShownSeconds(strip.secondsAt(x)));
        }
        return 1;
    }
    case FL_DRAG:
        if (drag == Scrubbing) scrubTo(toShownSeconds(strip.secondsAt(x)));
        if (drag == MovingTick) moveTickTo(x);
        return drag == NoDrag ? 0 : 1;
    case FL_RELEASE: {
        const Drag ended = drag;
        drag = NoDrag;
        if (ended == Scrubbing) {
            scrubTo(toShownSeconds(strip.secondsAt(x)));
            endScrub();
        } else if (ended == MovingTick) {
            moveTickTo(x);
            bool moved = beforeDrag.size() != track->keyframes.size();
            for (std::size_t i = 0; !moved && i < beforeDrag.size(); ++i)
                moved = beforeDrag[i].seconds != track->keyframes[i].seconds;
            if (moved) recordKeyframes(std::move(beforeDrag), "keyframe moved");
            beforeDrag.clear();
        }
        return ended == NoDrag ? 0 : 1;
    }
    case FL_MOVE:
    case FL_ENTER: {
        const std::size_t tick = strip.contains(x, up) ? strip.tickAt(x, up, *track) : None;
        const std::size_t curve = curveAt(x, up);
        if (tick != hovered || curve != plot.hovered) {
            hovered = tick;
            plot.hovered = curve;
            host->redrawView();
        }
        return 0;  // the pointer's moves go on to the view
    }
    case FL_LEAVE:
        if (hovered != None || plot.hovered != None) {
            hovered = plot.hovered = None;
            host->redrawView();
        }
        return 0;
    default: return 0;
    }
}

std::size_t Timeline::curveAt(int x, int up) {
    const Machine* machine = host->site.chosen();
    if (!plotShown || !machine) return ParameterPlot::None;
    const int bottom = host->bottom.band(plotPlace, host->viewWidth()).y;
    if (up < bottom || up >= bottom + ParameterPlot::Height) return ParameterPlot::None;
    return plot.curveAt(*track, *machine, strip, bottom, x, up);
}

const TimelineStrip& Timeline::laidOutStrip() {
    layOut();
    return strip;
}

void Timeline::draw(int width, int height) {
    layOut();
    drawOverView(width, height, [&] {
        // Every box, line and glyph of the strip and the plot is drawn in
        // one colour, so flat shading gives the same pixels and spares the
        // software GL blending the bands from working the colour out pixel
        // by pixel.
        glShadeModel(GL_FLAT);
        // The strip's and the plot's words go to GL in one batch, after both
        // bands (the two lie apart, so the order leaves the same pixels) and
        // under the plot's cursor.
        words.clear();
        strip.draw(*track, cursor(), chosen, hovered, words);
        Machine* machine = plotShown ? host->site.chosen() : nullptr;
        const int plotBottom = plotShown ? host->bottom.band(plotPlace, width).y : 0;
        if (machine)
            plot.draw(*track, *machine, strip, plotBottom, words);
        else if (plotShown)
            plot.drawWithoutMachine(strip, plotBottom, words);
        drawWords(words);
        if (machine) plot.drawCursor(*track, strip, plotBottom, cursor());
    });
}
