#ifndef MOUNDRY_MOTION_KEYFRAMEPLAYER_H
#define MOUNDRY_MOTION_KEYFRAMEPLAYER_H

#include <functional>

class KeyframeTrack;
class SiteHost;

// Plays the site's keyframes on the toolkit's timeout, about sixty frames
// a second. Each frame poses the machines at the time the clock has reached
// since playing began, so the motion keeps to real time however long a
// frame takes; the chosen machine's sliders follow. Playback runs once from
// the first keyframe to the last, or round and round.
class KeyframePlayer {
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    KeyframePlayer(SiteHost& host, const KeyframeTrack& track);
    ~KeyframePlayer();

    // P and Shift+P: pauses while playing; otherwise plays on from where it
    // paused, or from the first keyframe when it paused at the end or never
    // played. Does nothing without keyframes.
    void playOrPause(bool looping);
    // Stops where it is (a pause, a user's change, the keyframes removed).
    void stop();
    // Stops, and the next play starts from the first keyframe (new keyframes).
    void rewind();
    bool playing() const { return running; }
    // Stops, and makes `seconds` the time shown, from which the next play
    // goes on (a scrub of the timeline).
    void seek(double seconds);

    // One frame of playback, which the timeout runs: poses the machines at
    // the time the clock has reached and asks for a redraw; at the end of a
    // single run it stops there.
    void step();

    // The track time shown last, in the keyframes' seconds.
    double position = 0;
    // Seconds from any fixed start; steady by default, tests set their own.
    std::function<double()> clock;
    // Called when a playback ends: at its end, a pause or a stop.
    std::function<void()> ended;

private:
    // The timeout: one step, and the next timeout while playing.
    static void tick(void* player);
    // Poses the machines at track time `seconds` and redraws.
    void show(double seconds);

    SiteHost& host;
    const KeyframeTrack& track;
    bool running = false;
    bool looping = false;
    bool atEnd = true;  // the next play starts from the first keyframe
    double startClock = 0;
    double startPosition = 0;
};

#endif
