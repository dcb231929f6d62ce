// The parts of the host every feature shares, with no window and no
// display: Escape's order, the keys an open entry keeps, the close checks,
// the bottom layout and the layers over the view; and every feature's keys
// attached to one host, each in the help.

#include "host/SiteHost.h"

#include "controls/ControlKeys.h"
#include "controls/HelpPanel.h"
#include "edit/SiteEditor.h"
#include "host/ViewNotice.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"
#include "motion/MotionKeys.h"
#include "overlays/SiteOverlays.h"
#include "picture/PictureCommands.h"
#include "recording/ViewRecording.h"
#include "site/SiteDocument.h"
#include "support/FakeSiteHost.h"
#include "timeline/Timeline.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr KeyHelp EscapeHelp{"Keys", "Escape", "close what is open"};

}  // namespace

// Escape closes the innermost thing open, one a press: an entry, then a
// question, then a recording, then the help; with nothing open it goes on
// to the toolkit, which closes the window.
TEST(SiteHost, EscapeClosesTheInnermostThingOpenThenLeavesTheWindowToTheToolkit) {
    FakeSiteHost host;
    std::string closed;
    bool open[4] = {true, true, true, true};
    const char* names[4] = {"entry ", "question ", "recording ", "help "};
    const EscapeOrder::Level levels[4] = {EscapeOrder::Entry, EscapeOrder::Question,
                                          ViewRecording::EscapeLevel, HelpPanel::EscapeLevel};
    constexpr int Help = 3;
    // Added out of order: the level decides, not the order of attaching.
    for (int thing : {Help, 2, 0, 1})
        host.escape.add(
            levels[thing], [&, thing] { return open[thing]; },
            [&, thing] {
                open[thing] = false;
                closed += names[thing];
            });
    host.bindEscapeKey(EscapeHelp);

    for (int press = 0; press < 4; ++press) EXPECT_TRUE(host.pressKey(FL_Escape, 0, "\x1b"));
    EXPECT_EQ(closed, "entry question recording help ");
    EXPECT_FALSE(host.pressKey(FL_Escape, 0, "\x1b")) << "nothing open: the window is next";

    open[Help] = true;
    EXPECT_TRUE(host.pressKey(FL_Escape, 0, "\x1b"));
    EXPECT_EQ(closed, "entry question recording help help ");
}

// An open entry keeps every key but Escape and Tab: no binding runs and no
// listener hears of them.
TEST(SiteHost, AnOpenEntryKeepsEveryKeyButEscapeAndTab) {
    FakeSiteHost host;
    bool entryOpen = true;
    host.escape.add(
        EscapeOrder::Entry, [&] { return entryOpen; }, [&] { entryOpen = false; });
    host.bindEscapeKey(EscapeHelp);
    std::string ran, heard;
    host.shortcuts.add('a', 0, {"Keys", "A", "a"}, [&] { ran += "a"; });
    host.shortcuts.add(FL_Tab, 0, {"Keys", "Tab", "tab"}, [&] { ran += "tab"; });
    host.keyPressed.connect([&](int key, int) { heard += key == FL_Tab ? "tab " : "key "; });

    EXPECT_FALSE(host.pressKey('a', 0, "a"));
    EXPECT_TRUE(host.pressKey(FL_Tab, 0, "\t"));
    EXPECT_EQ(ran, "tab");
    EXPECT_EQ(heard, "tab ");
    EXPECT_TRUE(host.pressKey(FL_Escape, 0, "\x1b"));
    EXPECT_FALSE(entryOpen);
    EXPECT_TRUE(host.pressKey('a', 0, "a"));
    EXPECT_EQ(ran, "taba");
}

// The window closes once every check agrees; the first that refuses stops
// the close and the checks after it are not asked.
TEST(SiteHost, TheWindowClosesOnlyWhenEveryCheckAgrees) {
    FakeSiteHost host;
    std::string asked;
    bool firstAgrees = false;
    host.addCloseCheck([&] {
        asked += "first ";
        return firstAgrees;
    });
    host.addCloseCheck([&] {
        asked += "second ";
        return true;
    });
    host.requestClose();
    EXPECT_FALSE(host.closed);
    EXPECT_EQ(asked, "first ");
    firstAgrees = true;
    host.requestClose();
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(asked, "first first second ");
}

// Shown places stack upward from the bottom edge by rank, whatever order
// they were taken in; a hidden place takes no room and one shown alone sits
// on the edge.
TEST(BottomLayout, ShownPlacesStackByRankAndHiddenOnesTakeNoRoom) {
    BottomLayout layout;
    int notice = 24, strip = 0, progress = 12;
    const auto noticePlace = layout.add(ViewNotice::BottomRank, [&] { return notice; });
    const auto stripPlace = layout.add(Timeline::StripRank, [&] { return strip; });
    const auto progressPlace = layout.add(ViewRecording::ProgressRank, [&] { return progress; });

    struct Case {
        int strip, progress;
        int stripY, progressY, noticeY;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {40, 0, 0, 40, 40},
        {0, 12, 0, 0, 12},
        {40, 12, 0, 40, 52},
    };
    for (const Case& c : cases) {
        strip = c.strip;
        progress = c.progress;
        SCOPED_TRACE("strip " + std::to_string(strip) + ", progress " + std::to_string(progress));
        EXPECT_EQ(layout.band(stripPlace, 600).y, c.stripY);
        EXPECT_EQ(layout.band(progressPlace, 600).y, c.progressY);
        const BottomLayout::Band band = layout.band(noticePlace, 600);
        EXPECT_EQ(band.y, c.noticeY);
        EXPECT_EQ(band.x, 0);
        EXPECT_EQ(band.width, 600);
        EXPECT_EQ(band.height, notice);
        // What stands below the notice is what the notice stands on.
        EXPECT_EQ(layout.heightBelow(ViewNotice::BottomRank), c.noticeY);
    }
}

// Active layers draw in rank order, an inactive one is never called, and a
// picture leaves out the layers kept out of pictures, and a recording every
// layer over the world.
TEST(ViewLayers, ActiveLayersDrawInRankOrderAndPicturesLeaveOutTheNotice) {
    ViewLayers layers;
    std::string drawn;
    bool helpShown = false;
    layers.add(
        ViewLayers::Bottom, [] { return true; }, [&](int, int) { drawn += "notice "; }, false);
    layers.add(
        ViewLayers::Panels, [&] { return helpShown; }, [&](int, int) { drawn += "help "; });
    layers.add(
        ViewLayers::World, [] { return true; },
        [&](int width, int height) { drawn += std::to_string(width * height) + " "; });

    layers.draw(3, 2, ViewLayers::Screen);
    EXPECT_EQ(drawn, "6 notice ");
    drawn.clear();
    helpShown = true;
    layers.draw(3, 2, ViewLayers::Picture);
    EXPECT_EQ(drawn, "6 help ");
    // A recording's frame keeps only what stands in the world.
    drawn.clear();
    layers.draw(3, 2, ViewLayers::Recording);
    EXPECT_EQ(drawn, "6 ");
}

// Before a frame's pass, the active layers the frame keeps are prepared, in
// rank order, and nothing is drawn; a preparation that hides its layer
// leaves it out of the pass that follows.
TEST(ViewLayers, PreparationsRunBeforeThePassForTheLayersItDraws) {
    ViewLayers layers;
    std::string done;
    bool clearanceShown = true, helpShown = false;
    layers.add(
        ViewLayers::Panels, [&] { return helpShown; }, [&](int, int) { done += "help "; }, true,
        [&] { done += "help prepared "; });
    layers.add(
        ViewLayers::World, [&] { return clearanceShown; }, [&](int, int) { done += "clearance "; },
        true,
        [&] {
            done += "clearance prepared ";
            clearanceShown = false;  // as a clearance that cannot be read hides
        });
    layers.add(
        ViewLayers::World, [] { return true; }, [&](int, int) { done += "frames "; });

    layers.prepare(ViewLayers::Screen);
    EXPECT_EQ(done, "clearance prepared ");
    done.clear();
    layers.draw(3, 2, ViewLayers::Screen);
    EXPECT_EQ(done, "frames ");
    // A recording keeps no panel, so the help is not prepared for it.
    done.clear();
    helpShown = true;
    layers.prepare(ViewLayers::Recording);
    EXPECT_EQ(done, "");
    layers.prepare(ViewLayers::Picture);
    EXPECT_EQ(done, "help prepared ");
}

// Every feature attached to one host binds its keys without a clash, and
// every binding is on a line of the help.
TEST(SiteHost, EveryFeaturesKeysAttachToOneHostAndAreInTheHelp) {
    FakeSiteHost host;
    SiteEditor editor(host);
    SiteDocument siteFile;
    SiteOverlays overlays;
    KeyframeTrack keyframes;
    KeyframePlayer player(host, keyframes);
    HelpPanel help;
    host.services.offer(editor);
    host.services.offer(editor.history);
    host.services.offer(keyframes);
    host.services.offer(player);
    host.services.offer(siteFile);
    ControlKeys().attach(host);
    siteFile.attach(host);
    PictureCommands().attach(host);
    overlays.attach(host);
    MotionKeys().attach(host);
    help.attach(host);
    host.bindEscapeKey(EscapeHelp);

    const std::vector<HelpPanel::Line> lines = HelpPanel::linesOf(host.shortcuts);
    for (const ShortcutKeys::Binding& binding : host.shortcuts.bindings()) {
        bool shown = false;
        for (const HelpPanel::Line& line : lines)
            shown = shown || (std::string(line.keys) == binding.help.keys &&
                              std::string(line.does) == binding.help.does);
        EXPECT_TRUE(shown) << ShortcutKeys::keyName(binding.key, binding.modifiers, binding.text);
    }
    EXPECT_THROW(overlays.attach(host), std::logic_error) << "J bound twice";
}

// A feature takes what it shares with others from the host as it is
// attached: one attached to a host that lacks it fails at once, and a second
// offer of one kind is refused, so no feature is left with a stale one.
TEST(SiteHost, AFeatureAttachedWithoutWhatItNeedsFailsAtOnce) {
    FakeSiteHost host;
    EXPECT_THROW(MotionKeys().attach(host), std::logic_error);
    EXPECT_TRUE(host.shortcuts.bindings().empty()) << "nothing half bound";

    KeyframeTrack keyframes, other;
    host.services.offer(keyframes);
    EXPECT_EQ(&host.services.get<KeyframeTrack>(), &keyframes);
    EXPECT_THROW(host.services.offer(other), std::logic_error);
    EXPECT_EQ(&host.services.get<KeyframeTrack>(), &keyframes);
}
