#include "timeline/TimelineStrip.h"

#include "motion/KeyframeTrack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

KeyframeTrack trackAt(const std::vector<double>& times) {
    KeyframeTrack track;
    for (double seconds : times) track.keyframes.push_back({seconds, {}});
    return track;
}

}  // namespace

// A strip 656 wide from x = 0: the span's 600 columns run from 28 to 628.
TEST(TimelineStrip, MapsTimesToColumnsAndFindsTheTickUnderAPoint) {
    const KeyframeTrack track = trackAt({1, 2.5, 2.51, 7});
    TimelineStrip strip;
    strip.layout(0, 30, 656, track);
    EXPECT_EQ(strip.start, 1);
    EXPECT_EQ(strip.end, 7);
    struct Case {
        int x;
        double seconds;
    };
    const Case cases[] = {{28, 1}, {328, 4}, {628, 7}, {-50, 1}, {900, 7}};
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
        {178, line, 1},                        // 2.5 s, nearer than 2.51
        {180, line, 2},
        {628, line - 8, 3},
    };
    for (const Tick& t : ticks)
        EXPECT_EQ(strip.tickAt(t.x, t.y, track), t.found) << t.x << ", " << t.y;
    EXPECT_TRUE(strip.contains(0, 30));
    EXPECT_FALSE(strip.contains(0, 30 + TimelineStrip::Height));

    // An empty track spans 0 to 1 s, one keyframe a second about it.
    strip.layout(0, 0, 656, KeyframeTrack());
    EXPECT_EQ(strip.secondsAt(328), 0.5);
    strip.layout(0, 0, 656, trackAt({3}));
    EXPECT_EQ(strip.secondsAt(328), 3);
}
