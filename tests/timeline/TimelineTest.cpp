#include "timeline/KeyframeTimeEntry.h"
#include "timeline/ParameterPlot.h"
#include "timeline/Timeline.h"
#include "timeline/TimelineStrip.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"
#include "picture/ViewPicture.h"
#include "support/DrawnPicture.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Valuator.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

KeyframeTrack trackAt(const std::vector<double>& times) {
    KeyframeTrack track;
    for (double seconds : times) track.keyframes.push_back({seconds, {}});
    return track;
}

}  // namespace

// A strip 656 wide from x = 0 over keyframes from 0 to 5 s: its span runs
// on a second past the last one, so its 600 columns from 28 to 628 are 0 to
// 6 s.
TEST(TimelineStrip, MapsTimesToColumnsAndFindsTheTickUnderAPoint) {
    const KeyframeTrack track = trackAt({0, 2.5, 2.51, 5});
    TimelineStrip strip;
    strip.layout(0, 30, 656, track);
    EXPECT_EQ(strip.start, 0);
    EXPECT_EQ(strip.end, 6);
    struct Case {
        int x;
        double seconds;
    };
    const Case cases[] = {{28, 0}, {328, 3}, {628, 6}, {-50, 0}, {900, 6}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(strip.secondsAt(c.x), c.seconds) << c.x;
        if (c.x >= 28 && c.x <= 628) {
            EXPECT_FLOAT_EQ(strip.columnOf(c.seconds), float(c.x));
        }
    }
    const int line = 30 + 24;
    struct Tick {
        int x, y;
        std::size_t found;
    };
    const Tick ticks[] = {
        {28, line, 0},
        {32, line + 10, 0},                    // within reach
        {34, line, TimelineStrip::None},       // too far across
        {28, line + 20, TimelineStrip::None},  // too far up
        {278, line, 1},                        // 2.5 s, nearer than 2.51
        {280, line, 2},
        {528, line - 8, 3},
    };
    for (const Tick& t : ticks)
        EXPECT_EQ(strip.tickAt(t.x, t.y, track), t.found) << t.x << ", " << t.y;
    EXPECT_TRUE(strip.contains(0, 30));
    EXPECT_FALSE(strip.contains(0, 30 + TimelineStrip::Height));

    // The span starts at 0 s, or at a keyframe a file put before it, and
    // ends a second after the last keyframe (an empty track's at 1 s).
    struct Span {
        std::vector<double> times;
        double start, end;
    };
    const Span spans[] = {{{}, 0, 1}, {{0}, 0, 1}, {{3}, 0, 4}, {{-2, 1}, -2, 2}};
    for (const Span& span : spans) {
        strip.layout(0, 0, 656, trackAt(span.times));
        EXPECT_EQ(strip.start, span.start) << span.times.size();
        EXPECT_EQ(strip.end, span.end) << span.times.size();
    }
}

namespace {

// The site's four machines with a cycle of the dump truck's bed (its
// parameter 3): 10 at 0 s, 40 at 1 s and 20 at 3 s, the other machines
// still; the truck chosen, its bed back at its start value, the timeline
// shown.
class TimelineTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        truck = window->site.machines()[2];
        start = truck->parameters[Bed];
        for (const auto& [seconds, bed] : {std::pair{0.0, 10.0f}, {1.0, 40.0f}, {3.0, 20.0f}}) {
            truck->parameters[Bed] = bed;
            window->services.get<KeyframeTrack>().put(seconds, window->site.machines());
        }
        truck->parameters[Bed] = start;
        window->machineList->select(3);
        window->selectMachine(truck);
        press('l');
        ASSERT_TRUE(window->services.get<Timeline>().shown);
    }

    Timeline& timeline() { return window->services.get<Timeline>(); }
    std::vector<Keyframe>& keyframes() { return window->services.get<KeyframeTrack>().keyframes; }
    std::size_t undoSteps() const { return window->services.get<SiteEditor>().history.undoCount(); }
    float bed() const { return truck->parameters[Bed]; }

    // The bed's value at `seconds` as the cycle's straight segments give it.
    static float bedAt(double seconds) {
        if (seconds <= 1) return float(10 + 30 * seconds);
        return float(40 - 10 * (seconds - 1));
    }

    // The toolkit's pixel of the view (y down) on the strip's line at
    // `seconds`, or at column `x`.
    int columnAt(double seconds) { return int(std::lround(strip().columnOf(seconds))); }
    int lineRow() { return window->viewHeight() - 1 - (strip().bottom + 24); }
    const TimelineStrip& strip() { return timeline().laidOutStrip(); }

    // A left press at column `x` of the strip's line, dragged through the
    // columns `through` and released at the last.
    void dragOnStrip(int x, std::vector<int> through = {}) {
        SiteDisplay* view = window->view;
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_clicks = 0;
        Fl::e_y = lineRow();
        Fl::e_x = x;
        Fl::e_state = FL_BUTTON1;
        view->handle(FL_PUSH);
        for (int column : through) {
            Fl::e_x = column;
            view->handle(FL_DRAG);
        }
        Fl::e_state = 0;
        view->handle(FL_RELEASE);
    }

    // A double click on the strip's line at column `x`.
    void doubleClickOnStrip(int x) {
        dragOnStrip(x);
        Fl::e_clicks = 1;
        Fl::e_state = FL_BUTTON1;
        window->view->handle(FL_PUSH);
        Fl::e_state = 0;
        window->view->handle(FL_RELEASE);
        Fl::e_clicks = 0;
    }

    std::vector<GlCall> drawTraced() {
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }

    static constexpr int Bed = 3;
    Machine* truck = nullptr;
    float start = 0;
};

}  // namespace

// A drag along the strip shows the site at the time under the pointer, as
// the track's interpolation gives it, with the sliders following; it stops
// a playback, and from press to release it is one undo step that marks the
// site changed.
TEST_F(TimelineTest, ScrubbingShowsTheInterpolatedPoseAsOneUndoStep) {
    int changes = 0;
    window->site.whenEdited([&changes] { ++changes; });
    press('p');
    ASSERT_TRUE(window->services.get<KeyframePlayer>().playing());
    const float played = bed();  // playback shows the first keyframe at once
    const std::size_t steps = undoSteps();

    dragOnStrip(columnAt(0.5), {columnAt(1.2), columnAt(2.9), columnAt(1.7)});
    const double seconds = 1.7;  // as shown: the column's time to 1/100 s
    EXPECT_FALSE(window->services.get<KeyframePlayer>().playing());
    EXPECT_EQ(timeline().cursor(), seconds);
    EXPECT_NEAR(bed(), bedAt(seconds), 1e-4);
    EXPECT_EQ(window->sliders[Bed]->value(), bed()) << "the slider follows";
    EXPECT_EQ(undoSteps(), steps + 2) << "the playback the scrub stopped, then the scrub";
    EXPECT_GE(changes, 1);

    press('z', FL_CTRL);
    EXPECT_EQ(bed(), played);
    EXPECT_EQ(window->sliders[Bed]->value(), played);
    press('y', FL_CTRL);
    EXPECT_NEAR(bed(), bedAt(seconds), 1e-4) << "redo makes the whole scrub again";

    // A click past the span's end puts the cursor a second past the last
    // keyframe, the machines in its pose.
    dragOnStrip(strip().left + strip().width - 2);
    EXPECT_EQ(timeline().cursor(), 4);
    EXPECT_EQ(bed(), 20);
}

// Undone, a scrub gives back every machine's parameters bit for bit (a -0
// and a value no keyframe holds among them); redone, the pose it ended on.
TEST_F(TimelineTest, UndoingAScrubGivesBackEveryMachineBitForBit) {
    Machine* dozer = window->site.machines()[0];
    dozer->parameters[0] = -0.0f;
    dozer->parameters[1] = 1.2345678f;
    const SiteSnapshot before = snapshot();
    dragOnStrip(columnAt(0.5), {columnAt(2.5), columnAt(1.5)});
    const SiteSnapshot scrubbed = snapshot();
    ASSERT_FALSE(sameBits(scrubbed, before));
    press('z', FL_CTRL);
    EXPECT_TRUE(sameBits(snapshot(), before));
    press('y', FL_CTRL);
    EXPECT_TRUE(sameBits(snapshot(), scrubbed));
}

// The step keys move the cursor, each run of them one undo step; they need
// the timeline shown and leave a focused slider its Home and End.
TEST_F(TimelineTest, StepKeysMoveTheCursorAsOneRunOfUndo) {
    const std::size_t steps = undoSteps();
    struct Case {
        int key;
        double cursor;
    };
    const Case run[] = {
        {FL_End, 3},  {'[', 1},        {',', 1 - Timeline::StepSeconds},
        {'[', 0},     {',', 0},        {'.', 1.0 / 30},
        {']', 1},     {']', 3},        {']', 3},
        {FL_Home, 0}, {'.', 1.0 / 30},
    };
    for (const Case& c : run) {
        EXPECT_TRUE(press(c.key)) << ShortcutKeys::keyName(c.key, 0);
        EXPECT_NEAR(timeline().cursor(), c.cursor, 1e-12) << ShortcutKeys::keyName(c.key, 0);
        EXPECT_NEAR(bed(), bedAt(c.cursor), 1e-4) << ShortcutKeys::keyName(c.key, 0);
    }
    EXPECT_EQ(undoSteps(), steps + 1);
    press('z', FL_CTRL);
    EXPECT_EQ(bed(), start);

    // A focused slider keeps Home and End.
    Fl::focus(window->sliders[Bed]);
    const double cursor = timeline().cursor();
    press(FL_End);
    EXPECT_EQ(window->sliders[Bed]->value(), window->sliders[Bed]->maximum());
    EXPECT_EQ(timeline().cursor(), cursor);
    Fl::focus(window);

    // Hidden, the timeline takes no key.
    press('l');
    EXPECT_FALSE(press(']'));
    EXPECT_EQ(timeline().cursor(), cursor);
}

// A click on a tick chooses its keyframe (no undo step); a drag moves it in
// time, stopped short of its neighbours, as one step; Delete removes the
// chosen keyframe as one step, and with none chosen clears the rocks.
TEST_F(TimelineTest, TicksAreChosenMovedAndDeletedEachAsOneStep) {
    const std::size_t steps = undoSteps();
    dragOnStrip(columnAt(1));
    EXPECT_EQ(timeline().chosen, 1u);
    EXPECT_EQ(undoSteps(), steps);

    dragOnStrip(columnAt(1), {columnAt(2), strip().left + strip().width + 40});
    EXPECT_EQ(keyframes()[1].seconds, 3 - KeyframeTrack::SmallestGap);
    EXPECT_EQ(undoSteps(), steps + 1);
    press('z', FL_CTRL);
    EXPECT_EQ(keyframes()[1].seconds, 1);

    dragOnStrip(columnAt(1), {columnAt(0.5)});
    EXPECT_NEAR(keyframes()[1].seconds, 0.5, 0.01);
    const double moved = keyframes()[1].seconds;
    press(FL_Delete);
    ASSERT_EQ(keyframes().size(), 2u);
    EXPECT_EQ(keyframes()[1].seconds, 3);
    EXPECT_EQ(timeline().chosen, Timeline::None);
    EXPECT_EQ(undoSteps(), steps + 2);
    press('z', FL_CTRL);
    ASSERT_EQ(keyframes().size(), 3u);
    EXPECT_EQ(keyframes()[1].seconds, moved);

    window->addRock();
    press(FL_Delete);
    EXPECT_TRUE(window->site.rocks().empty()) << "with no keyframe chosen Delete clears the rocks";
    EXPECT_EQ(keyframes().size(), 3u);

    // A chosen keyframe that Shift+K took away is chosen no more.
    dragOnStrip(columnAt(moved));
    ASSERT_EQ(timeline().chosen, 1u);
    press('k', FL_SHIFT);
    window->addRock();
    press(FL_Delete);
    EXPECT_TRUE(window->site.rocks().empty());
    press('i');
    EXPECT_TRUE(keyframes().empty());
}

// With the timeline shown K puts the poses at the cursor, replacing the
// keyframe there or inserting one; hidden, it appends a second after the
// last. The easing key switches the chosen keyframe's segment. Each is one
// step.
TEST_F(TimelineTest, KPutsAtTheCursorAndIEasesTheChosenSegment) {
    const std::size_t steps = undoSteps();
    press(']');  // to 1 s, the bed at 40
    truck->parameters[Bed] = 33;
    press('k');
    ASSERT_EQ(keyframes().size(), 3u) << "K at a keyframe's time replaces it";
    EXPECT_EQ(keyframes()[1].seconds, 1);
    dragOnStrip(columnAt(2));
    const double inserted = timeline().cursor();
    press('k');
    ASSERT_EQ(keyframes().size(), 4u) << "K between keyframes inserts one";
    EXPECT_EQ(keyframes()[2].seconds, inserted);
    EXPECT_EQ(timeline().chosen, 2u);

    press('i');
    EXPECT_EQ(keyframes()[2].ease, Easing::Smooth);
    dragOnStrip(columnAt(3));
    press('i');
    EXPECT_NE(window->services.get<ViewNotice>().text.find("last keyframe"), std::string::npos)
        << "the last keyframe starts no segment";
    dragOnStrip(columnAt(2));
    EXPECT_EQ(undoSteps(), steps + 5);  // two scrubs, two keyframes, one easing
    press('z', FL_CTRL);
    EXPECT_EQ(keyframes()[2].ease, Easing::Linear);
    press('z', FL_CTRL);
    EXPECT_EQ(keyframes().size(), 3u);

    press('l');
    press('k');
    ASSERT_EQ(keyframes().size(), 4u);
    EXPECT_EQ(keyframes()[3].seconds, 4) << "hidden, K appends as before";
}

// The cursor runs on a second past the last keyframe, the machines holding
// its pose there, and K there appends a keyframe at the cursor.
TEST_F(TimelineTest, TheCursorRunsASecondPastTheLastKeyframeWhereKAppends) {
    dragOnStrip(columnAt(3.5));
    EXPECT_EQ(timeline().cursor(), 3.5);
    EXPECT_EQ(bed(), 20);
    press('.');
    EXPECT_NEAR(timeline().cursor(), 3.5 + Timeline::StepSeconds, 1e-12);
    dragOnStrip(strip().left + strip().width - 2);
    EXPECT_EQ(timeline().cursor(), 4) << "no further than a second past it";

    timeline().scrubTo(3.5);
    truck->parameters[Bed] = 50;
    press('k');
    ASSERT_EQ(keyframes().size(), 4u);
    EXPECT_EQ(keyframes()[3].seconds, 3.5);
    EXPECT_EQ(timeline().chosen, 3u);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "keyframe 4 at 3.50 s");
    EXPECT_EQ(strip().end, 4.5) << "the strip runs a second past the new keyframe";
}

// With the timeline hidden K appends; the cursor then stands at the added
// keyframe, whose pose the machines show, and P still plays from the first.
TEST_F(TimelineTest, KWhileHiddenLeavesTheCursorAtTheAddedKeyframe) {
    timeline().scrubTo(1);
    timeline().endScrub();
    press('l');
    press('k');
    press('l');
    ASSERT_EQ(keyframes().size(), 4u);
    EXPECT_EQ(timeline().cursor(), 4);
    press('p');
    EXPECT_EQ(window->services.get<KeyframePlayer>().position, 0)
        << "a play starts from the first keyframe";
    press('p');
}

// A click or a drag places the cursor, and a dragged tick its keyframe, at
// the time the strip shows: to 1/100 s.
TEST_F(TimelineTest, ClicksAndDragsPlaceTimesToTheHundredthShown) {
    // Columns whose own times are not whole hundredths.
    for (const double seconds : {0.5, 2.2}) {
        int x = columnAt(seconds);
        while (std::fmod(strip().secondsAt(x) * 100, 1) < 0.2 ||
               std::fmod(strip().secondsAt(x) * 100, 1) > 0.8)
            ++x;
        const double shown = std::round(strip().secondsAt(x) * 100) / 100;
        dragOnStrip(x);
        EXPECT_EQ(timeline().cursor(), shown) << "a click at " << x;
        dragOnStrip(columnAt(1), {x});
        EXPECT_EQ(keyframes()[1].seconds, shown) << "a tick dragged to " << x;
        press('z', FL_CTRL);
    }
    // The strip starts at 0 s: the first keyframe is dragged no earlier.
    dragOnStrip(columnAt(0), {columnAt(0) + 3, strip().left});
    EXPECT_EQ(keyframes()[0].seconds, 0);
}

// A double click on a tick opens an entry for its keyframe's time, within
// its neighbours; a time in range moves it as one step, any other is
// refused with a message. The entry keeps the keys while open, Escape
// closes it, and Enter on a focused slider still opens the slider's own.
TEST_F(TimelineTest, ADoubleClickOnATickTypesItsTime) {
    doubleClickOnStrip(columnAt(1));
    KeyframeTimeEntry* entry = timeline().entry;
    ASSERT_TRUE(entry && entry->shown());
    EXPECT_EQ(timeline().chosen, 1u);
    EXPECT_STREQ(entry->heading->label(), "Keyframe 2 time, s");
    EXPECT_STREQ(entry->input->value(), "1");
    EXPECT_EQ(std::string(entry->message->label()).rfind("0.001 to 2.999 s", 0), 0u);
    EXPECT_EQ(keyframes()[1].seconds, 1) << "the double click moves nothing";

    const std::size_t steps = undoSteps();
    press('k');
    EXPECT_EQ(keyframes().size(), 3u) << "the open entry keeps K";
    for (const char* refused : {"3", "-1", "soon", ""}) {
        entry->input->value(refused);
        EXPECT_FALSE(entry->submit()) << refused;
        EXPECT_TRUE(entry->shown());
        EXPECT_EQ(keyframes()[1].seconds, 1);
    }
    EXPECT_STREQ(entry->message->label(), "Type a number, 0.001 to 2.999");
    entry->input->value("1.234");
    EXPECT_TRUE(entry->submit());
    EXPECT_FALSE(entry->shown());
    EXPECT_EQ(keyframes()[1].seconds, 1.234);
    EXPECT_EQ(undoSteps(), steps + 1);
    press('z', FL_CTRL);
    EXPECT_EQ(keyframes()[1].seconds, 1);

    // The last keyframe may go on to any later time.
    doubleClickOnStrip(columnAt(3));
    entry->input->value("12.5");
    EXPECT_TRUE(entry->submit());
    EXPECT_EQ(keyframes()[2].seconds, 12.5);

    doubleClickOnStrip(columnAt(0));
    ASSERT_TRUE(entry->shown());
    press(FL_Escape);
    EXPECT_FALSE(entry->shown());
    EXPECT_TRUE(window->shown()) << "Escape closed the entry alone";

    Fl::focus(window->sliders[Bed]);
    press(FL_Enter);
    EXPECT_FALSE(entry->shown());
    ASSERT_NE(window->valueEntry, nullptr);
    EXPECT_TRUE(window->valueEntry->shown()) << "Enter stays the focused slider's";
    press(FL_Escape);
    Fl::focus(window);
}

// The strip's ruler marks whole steps of 1, 2 or 5 times a power of ten
// seconds inside its span, no closer than RulerGap pixels and not far
// sparser, whatever the span; each mark's seconds are written below it.
TEST_F(TimelineTest, TheRulerMarksWholeStepsOfSecondsAlongTheSpan) {
    // The fixture's keyframes end at 3 s; a later one stretches the span.
    for (const double last : {3.0, 60.0, 1000.0}) {
        SCOPED_TRACE(last);
        if (last > 3) window->services.get<KeyframeTrack>().put(last, window->site.machines());
        std::vector<double> marks;
        for (const TracedPrimitive& primitive : tracedPrimitives(drawTraced()))
            for (std::size_t i = 0; i + 3 < primitive.vertices.size(); i += 4) {
                const TracedVertex& v = primitive.vertices[i];
                if (primitive.mode == GL_QUADS && std::fabs(v.r - 0.6) < 1e-6 &&
                    std::fabs(v.b - 0.65) < 1e-6)
                    marks.push_back(v.x);
            }
        const TimelineStrip& laid = strip();
        ASSERT_GE(marks.size(), 2u);
        const double span = laid.width - 2 * TimelineStrip::Inset;
        auto secondsAt = [&](double x) {
            return laid.start +
                   (x - laid.left - TimelineStrip::Inset) / span * (laid.end - laid.start);
        };
        const double step = secondsAt(marks[1]) - secondsAt(marks[0]);
        const double power = std::pow(10, std::floor(std::log10(step) + 1e-4));
        const double times = step / power;
        // The marks' columns are floats: a step to a few parts in a million.
        EXPECT_TRUE(std::fabs(times - 1) < 1e-4 || std::fabs(times - 2) < 1e-4 ||
                    std::fabs(times - 5) < 1e-4)
            << step;
        EXPECT_GE(marks[1] - marks[0], 48 - 1e-3);
        EXPECT_LT(marks[1] - marks[0], 48 * 2.5);
        EXPECT_NEAR(secondsAt(marks.front()), step, 1e-4 * step) << "the first step after 0 s";
        EXPECT_GT(secondsAt(marks.back()) + step, laid.end - 1e-4 * step) << "up to the end";
        for (std::size_t i = 0; i < marks.size(); ++i)
            EXPECT_NEAR(secondsAt(marks[i]), step * double(i + 1), 1e-4 * step);
    }

    // Each mark's seconds below it, as the ends' times are written.
    window->services.get<KeyframeTrack>().keyframes.resize(3);
    const ViewPicture picture = drawnPicture(*window->view);
    const int column = columnAt(2);
    int written = 0;
    for (int up = strip().bottom + 4; up < strip().bottom + 15; ++up)
        for (int x = column - 8; x <= column + 8; ++x) {
            const unsigned char* rgb =
                &picture.rgb[(std::size_t(picture.height - 1 - up) * std::size_t(picture.width) +
                              std::size_t(x)) *
                             3];
            written += rgb[0] > 180 && rgb[2] > 190;
        }
    EXPECT_GT(written, 5) << "2 s is written below its mark";
}

// Each edit says in the view what it did, and an undo of it or of a scrub
// says what it took back.
TEST_F(TimelineTest, EachStepSaysWhatItDidAndWhatAnUndoTakesBack) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* notice;  // after it, if it says something of its own
        const char* undone;
    };
    const Case cases[] = {
        {"a scrub", [&] { dragOnStrip(columnAt(0.5)); }, nullptr, "undo: scrub"},
        {"K at a keyframe",
         [&] {
             press(']');
             press('k');
         },
         "keyframe 2 at 1.00 s replaced", "undo: keyframe replaced"},
        {"K at 0 s",
         [&] {
             press(FL_Home);
             press('k');
         },
         "keyframe 1 at 0.00 s replaced", "undo: keyframe replaced"},
        {"K between keyframes",
         [&] {
             timeline().scrubTo(2);
             press('k');
         },
         "keyframe 3 at 2.00 s", "undo: keyframe"},
        {"I",
         [&] {
             dragOnStrip(columnAt(1));
             press('i');
         },
         "keyframe 2 at 1.00 s starts a smooth segment", "undo: smooth segment"},
        {"a tick dragged", [&] { dragOnStrip(columnAt(1), {columnAt(2)}); }, nullptr,
         "undo: keyframe moved"},
        {"Delete",
         [&] {
             dragOnStrip(columnAt(1));
             press(FL_Delete);
         },
         "keyframe 2 at 1.00 s removed", "undo: keyframe removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timeline().scrubTo(0);
        timeline().endScrub();
        c.make();
        if (c.notice) {
            EXPECT_EQ(window->services.get<ViewNotice>().text, c.notice);
        }
        press('z', FL_CTRL);
        EXPECT_EQ(window->services.get<ViewNotice>().text, c.undone);
    }
}

// The pointer over a tick marks it, and off the ticks nothing.
TEST_F(TimelineTest, HoveringATickMarksItsKeyframe) {
    Fl::e_y = lineRow();
    for (const auto& [x, hovered] :
         {std::pair{columnAt(3), std::size_t(2)}, {columnAt(2), Timeline::None}}) {
        Fl::e_x = x;
        window->view->handle(FL_MOVE);
        EXPECT_EQ(timeline().hovered, hovered);
    }
}

// The time of the keyframe under the pointer and the cursor's time never
// overlap: the cursor's goes to its other side, or, right by the keyframe,
// is left out. Showing the timeline or its plot leaves a playback running.
TEST_F(TimelineTest, TheHoveredTimeAndTheCursorsTimeStayApart) {
    struct Case {
        double cursor;
        bool cursorTimeShown;
    };
    for (const Case& c : {Case{0.5, true}, Case{0.8, true}, Case{1, false}, Case{1.04, false}}) {
        SCOPED_TRACE(c.cursor);
        timeline().scrubTo(c.cursor);
        Fl::e_x = columnAt(1);
        Fl::e_y = lineRow();
        window->view->handle(FL_MOVE);
        ASSERT_EQ(timeline().hovered, 1u);
        // The columns each time's letters cover in the row of the times: the
        // hovered one white, the cursor's light red.
        const ViewPicture picture = drawnPicture(*window->view);
        int hoveredFrom = picture.width, hoveredTo = -1, cursorFrom = picture.width, cursorTo = -1;
        for (int up = strip().bottom + 28; up < strip().bottom + TimelineStrip::Height; ++up) {
            const int row = picture.height - 1 - up;
            for (int x = 0; x < picture.width; ++x) {
                const unsigned char* rgb =
                    &picture.rgb[(std::size_t(row) * std::size_t(picture.width) + x) * 3];
                if (rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255) {
                    hoveredFrom = std::min(hoveredFrom, x);
                    hoveredTo = std::max(hoveredTo, x);
                } else if (rgb[0] == 255 && std::abs(rgb[1] - 140) < 4 &&
                           std::abs(rgb[2] - 128) < 4) {
                    cursorFrom = std::min(cursorFrom, x);
                    cursorTo = std::max(cursorTo, x);
                }
            }
        }
        ASSERT_LT(hoveredFrom, hoveredTo) << "the hovered keyframe's time is drawn";
        EXPECT_EQ(cursorFrom < cursorTo, c.cursorTimeShown);
        if (cursorFrom < cursorTo) {
            EXPECT_TRUE(cursorTo < hoveredFrom || cursorFrom > hoveredTo);
        }
    }

    press('p');
    ASSERT_TRUE(window->services.get<KeyframePlayer>().playing());
    for (const auto& [key, state] : {std::pair{int('l'), 0}, {int('l'), FL_SHIFT}})
        press(key, state);
    EXPECT_TRUE(window->services.get<KeyframePlayer>().playing());
}

// With no machine chosen, Shift+L still shows its band, saying what it
// needs, rather than nothing.
TEST_F(TimelineTest, ThePlotWithNoMachineChosenSaysWhatItNeeds) {
    window->machineList->deselect();
    window->selectMachine(nullptr);
    const ViewPicture without = drawnPicture(*window->view);
    press('l', FL_SHIFT);
    ASSERT_TRUE(timeline().plotShown);
    const ViewPicture with = drawnPicture(*window->view);
    ASSERT_EQ(with.rgb.size(), without.rgb.size());
    // The rows just above the strip, where the plot's band lies.
    int changed = 0;
    const int stripTop = with.height - 1 - (strip().bottom + TimelineStrip::Height);
    for (int row = stripTop - 100; row < stripTop; ++row)
        for (int x = 0; x < with.width; ++x) {
            const std::size_t at = (std::size_t(row) * std::size_t(with.width) + x) * 3;
            changed += with.rgb[at] != without.rgb[at] || with.rgb[at + 1] != without.rgb[at + 1];
        }
    EXPECT_GT(changed, with.width * 50);
}

// Shift+L's curve of the bed passes through every keyframe's value at its
// tick's column, a keyframe that lasts a fraction of a pixel included, and
// at each of its points has the value the track's interpolation gives, along
// linear and smooth segments alike.
TEST_F(TimelineTest, ThePlotDrawsTheInterpolatedValuesThroughEveryKeyframe) {
    // A brief peak of the bed, well under a pixel wide, after 2 s; the
    // segment from 1 s smooth.
    const float peak = truck->parameterRanges[Bed].second;
    for (const auto& [seconds, value] : {std::pair{2.0, 30.0f}, {2.002, peak}, {2.004, 29.98f}}) {
        truck->parameters[Bed] = value;
        window->services.get<KeyframeTrack>().put(seconds, window->site.machines());
    }
    truck->parameters[Bed] = start;
    window->services.get<KeyframeTrack>().toggleEasing(1);
    press('l', FL_SHIFT);
    ASSERT_TRUE(timeline().plotShown);

    // The bed is the truck's fourth parameter: the plot's fourth colour.
    std::vector<TracedVertex> curve;
    for (const TracedPrimitive& primitive : tracedPrimitives(drawTraced()))
        for (const TracedVertex& v : primitive.vertices)
            if (primitive.mode == GL_LINES && std::fabs(v.r - 1) < 1e-6 &&
                std::fabs(v.g - 0.85) < 1e-6 && std::fabs(v.b - 0.3) < 1e-6)
                curve.push_back(v);
    ASSERT_FALSE(curve.empty());

    // The height of a value, from the keyframes at 0 s (10) and 1 s (40).
    auto heightAtColumn = [&curve](float column) {
        for (const TracedVertex& v : curve)
            if (std::fabs(v.x - column) < 1e-3) return v.y;
        return std::nan("");
    };
    const TimelineStrip& laid = strip();
    const double low = heightAtColumn(laid.columnOf(0));
    const double perUnit = (heightAtColumn(laid.columnOf(1)) - low) / 30;
    ASSERT_GT(perUnit, 0);
    for (const Keyframe& keyframe : keyframes()) {
        const float value = window->services.get<KeyframeTrack>().valueAt(
            window->services.get<KeyframeTrack>().placeOf(keyframe.seconds), truck->name,
            truck->parameterNames[Bed], 0);
        EXPECT_NEAR(heightAtColumn(laid.columnOf(keyframe.seconds)), low + (value - 10) * perUnit,
                    1e-3)
            << "the keyframe at " << keyframe.seconds << " s";
    }
    const double span = laid.width - 2 * TimelineStrip::Inset;
    auto heightAt = [&](double x) {
        const double seconds =
            laid.start + (x - laid.left - TimelineStrip::Inset) / span * (laid.end - laid.start);
        const float value = window->services.get<KeyframeTrack>().valueAt(
            window->services.get<KeyframeTrack>().placeOf(seconds), truck->name,
            truck->parameterNames[Bed], 0);
        return low + (value - 10) * perUnit;
    };
    for (const TracedVertex& v : curve)
        EXPECT_NEAR(v.y, heightAt(v.x), 0.05) << "at column " << v.x;
    // Between its points too, along the smooth segment's bend, the curve
    // strays less than half a pixel from the values.
    for (std::size_t i = 0; i + 1 < curve.size(); i += 2)
        for (double along : {0.25, 0.5, 0.75}) {
            const double x = curve[i].x + (curve[i + 1].x - curve[i].x) * along;
            const double y = curve[i].y + (curve[i + 1].y - curve[i].y) * along;
            EXPECT_NEAR(y, heightAt(x), 0.5) << "at column " << x;
        }
}

// The plot's value scale is its chosen curve's: the first one's, or the one
// under the pointer. Its lowest and highest values are written at the
// axis's foot and top in the curve's colour, with a line at 0 (in the
// colour, darker) where 0 is within them.
TEST_F(TimelineTest, ThePlotsScaleIsTheCurveUnderThePointers) {
    press('l', FL_SHIFT);
    ASSERT_TRUE(timeline().plotShown);
    // The plot's band stands on the strip; its curves run from 8 pixels
    // above its foot to 24 below its top.
    const int band = strip().bottom + TimelineStrip::Height;
    const double low = band + 8, high = band + ParameterPlot::Height - 24;
    struct Colour {
        double r, g, b;
    };
    const Colour first{1, 0.4, 0.4}, bedColour{1, 0.85, 0.3};  // X's and the bed's

    // The line at 0 in the traced frame, as (x0, y0, x1, y1), if any.
    auto zeroLines = [&](Colour colour) {
        std::vector<TracedVertex> found;
        for (const TracedPrimitive& primitive : tracedPrimitives(drawTraced()))
            for (const TracedVertex& v : primitive.vertices)
                if (primitive.mode == GL_LINES && std::fabs(v.r - colour.r / 2) < 1e-6 &&
                    std::fabs(v.g - colour.g / 2) < 1e-6 && std::fabs(v.b - colour.b / 2) < 1e-6)
                    found.push_back(v);
        return found;
    };
    // Pixels of this colour at the axis's foot and at its top.
    auto scaleWritten = [&](Colour colour) {
        const ViewPicture picture = drawnPicture(*window->view);
        int foot = 0, top = 0;
        for (int up = int(low) - 2; up <= int(high) + 2; ++up)
            for (int x = strip().left; x < strip().left + TimelineStrip::Inset; ++x) {
                const unsigned char* rgb =
                    &picture
                         .rgb[(std::size_t(picture.height - 1 - up) * std::size_t(picture.width) +
                               std::size_t(x)) *
                              3];
                const bool same = std::abs(rgb[0] - colour.r * 255) < 12 &&
                                  std::abs(rgb[1] - colour.g * 255) < 12 &&
                                  std::abs(rgb[2] - colour.b * 255) < 12;
                if (same && up < low + 12) ++foot;
                if (same && up > high - 12) ++top;
            }
        return std::pair{foot, top};
    };

    // X runs from -100 to 100: its 0 is the plot's middle, across the span.
    const std::vector<TracedVertex> line = zeroLines(first);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0].y, (low + high) / 2, 1e-3);
    EXPECT_NEAR(line[1].y, (low + high) / 2, 1e-3);
    EXPECT_NEAR(line[0].x, strip().columnOf(strip().start), 1e-3);
    EXPECT_NEAR(line[1].x, strip().columnOf(strip().end), 1e-3);
    auto [foot, top] = scaleWritten(first);
    EXPECT_GT(foot, 3);
    EXPECT_GT(top, 3);

    // The pointer on the bed's curve at 1 s (40, on its scale of 1 to 90).
    Fl::e_x = columnAt(1) + 3;
    Fl::e_y = window->viewHeight() - 1 - int(std::lround(low + (40 - 1) * (high - low) / 89));
    window->view->handle(FL_MOVE);
    EXPECT_EQ(timeline().parameterPlot().hovered, std::size_t(Bed));
    EXPECT_TRUE(zeroLines(first).empty());
    EXPECT_TRUE(zeroLines(bedColour).empty()) << "the bed's scale has no 0";
    std::tie(foot, top) = scaleWritten(bedColour);
    EXPECT_GT(foot, 3);
    EXPECT_GT(top, 3);
    EXPECT_EQ(scaleWritten(first), std::pair(0, 0));

    // Off the curves the scale is the first curve's again.
    Fl::e_y = window->viewHeight() - 1 - int(high) + 2;
    window->view->handle(FL_MOVE);
    EXPECT_EQ(timeline().parameterPlot().hovered, ParameterPlot::None);
    EXPECT_EQ(zeroLines(first).size(), 2u);
}

// Hidden after being shown, the timeline leaves the frame call for call as
// it was, and the view's mouse is the camera's; shown, it draws after the
// whole site, and Shift+L's plot draws more.
TEST_F(TimelineTest, HiddenTimelineLeavesTheFrameAndTheMouseAsWithoutIt) {
    press('l');
    const std::vector<GlCall> before = drawTraced();
    press('l');
    const std::vector<GlCall> shown = drawTraced();
    press('l', FL_SHIFT);
    const std::vector<GlCall> plotted = drawTraced();
    press('l', FL_SHIFT);
    press('l');
    EXPECT_FALSE(timeline().shown);
    EXPECT_TRUE(sameCalls(before, drawTraced()));
    ASSERT_GT(shown.size(), before.size());
    EXPECT_TRUE(sameCalls(
        before, std::vector<GlCall>(shown.begin(), shown.begin() + std::ptrdiff_t(before.size()))));
    EXPECT_GT(plotted.size(), shown.size());

    // A right drag where the strip would be turns the world camera.
    Fl::e_keysym = FL_Button + FL_RIGHT_MOUSE;
    Fl::e_clicks = 0;
    Fl::e_state = FL_BUTTON3;
    Fl::e_x = 300;
    Fl::e_y = window->viewHeight() - 20;
    EXPECT_EQ(window->view->handle(FL_PUSH), 1);
    EXPECT_EQ(window->site.camera().dragMode, OrbitCamera::Rotating);
    Fl::e_state = 0;
    window->view->handle(FL_RELEASE);
}
