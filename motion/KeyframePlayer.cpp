/*
 * Runs playback from a toolkit timeout: playOrPause() ties a clock reading to a track time, tick()
 * calls step() and re-arms while still running, and show() poses the machines. Pausing, seeking
 * and reaching the end all go through stop(), which cancels the timeout and calls ended.
 */
#include "motion/KeyframePlayer.h"

#include "host/SiteHost.h"
#include "motion/KeyframeTrack.h"

#include <FL/Fl.H>

#include <chrono>
#include <cmath>

KeyframePlayer::KeyframePlayer(SiteHost& host, const KeyframeTrack& track)
    : host(host), track(track) {
    clock = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
}

KeyframePlayer::~KeyframePlayer() {
    ended = nullptr;  // what it would tell may be gone already
    stop();
}

void KeyframePlayer::playOrPause(bool loop) {
    if (running) {
        stop();
        return;
    }
    if (track.empty()) return;
    if (atEnd || position < track.startSeconds() || position > track.endSeconds())
        position = track.startSeconds();
    looping = loop;
    running = true;
    atEnd = false;
    startClock = clock();
    startPosition = position;
    show(position);
    Fl::add_timeout(FrameSeconds, tick, this);
}

void KeyframePlayer::stop() {
    if (!running) return;
    // Cleared before ended runs, so a stop() from inside that callback returns at once.
    running = false;
    Fl::remove_timeout(tick, this);
    if (ended) ended();
}

void KeyframePlayer::seek(double seconds) {
    stop();
    position = seconds;
    atEnd = false;
}

void KeyframePlayer::rewind() {
    stop();
    atEnd = true;
}

void KeyframePlayer::tick(void* data) {
    KeyframePlayer* player = static_cast<KeyframePlayer*>(data);
    player->step();
    if (player->running) Fl::repeat_timeout(FrameSeconds, tick, data);
}

void KeyframePlayer::step() {
    if (!running) return;
    if (track.empty()) {
        rewind();
        return;
    }
    const double start = track.startSeconds(), end = track.endSeconds();
    double seconds = startPosition + (clock() - startClock);
    bool finished = false;
    if (seconds >= end) {
        // A loop carries its overshoot along: on a track from 2 to 5, a time of 9 becomes 2 +
        // fmod(7, 3) = 3. A track of no length would divide by zero here, so it finishes instead.
        if (looping && end > start) {
            seconds = start + std::fmod(seconds - start, end - start);
        } else {
            seconds = end;
            finished = true;
        }
    }
    // The last pose is set before rewind(), so ended finds the machines in it.
    show(seconds);
    if (finished) rewind();
}

void KeyframePlayer::show(double seconds) {
    position = seconds;
    track.pose(seconds, host.site.machines());
    host.showParameters();  // the sliders follow, and a redraw
}
