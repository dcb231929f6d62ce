#ifndef MOUNDRY_RECORDING_VIEWRECORDING_H
#define MOUNDRY_RECORDING_VIEWRECORDING_H

#include "motion/KeyframeTrack.h"
#include "recording/MotionRecording.h"

#include <memory>
#include <string>

class SiteHost;

// A recording of the keyframe track made from the window (Ctrl+F12): an
// animated WebP of the view as it is shown, a frame each turn of the
// toolkit's loop, so the window keeps answering while it records. Each frame
// poses the machines at its time, takes the view's picture and puts every
// machine back as it was, so the site, its history and its "changed" mark
// stay as they were; the encoding runs on its own thread. It tells the user
// how it ended in a notice over the view.
class ViewRecording {
public:
    static constexpr int Fps = 30;
    // Its progress bar's rank in the bottom layout (above the timeline's
    // bands, below the notice) and its place in the Escape order (after an
    // entry or a question, before the help).
    static constexpr int ProgressRank = 10;
    static constexpr int EscapeLevel = 20;

    ViewRecording() = default;
    // Records the host's KeyframeTrack, binds Ctrl+F12 (RecordingKeys). A
    // recording takes a copy of the track when it starts, so an edit while
    // it records changes nothing in the file.
    void attach(SiteHost& host);
    // Cancels a recording still running.
    ~ViewRecording();
    ViewRecording(const ViewRecording&) = delete;
    ViewRecording& operator=(const ViewRecording&) = delete;

    // Starts recording the track to `target`. Without keyframes, or when the
    // target cannot be written, it tells the user why and returns false.
    bool start(const std::string& target);
    // Stops a recording and removes what it wrote; tells the user.
    void cancel();
    bool running() const { return recording != nullptr; }
    // The frames taken so far and their total (0 and 0 while not running).
    int done() const { return recording ? recording->done() : 0; }
    int total() const { return recording ? recording->total() : 0; }

    // One step: a frame taken when the encoder has room for it, or the file
    // finished after the last one. The toolkit's loop runs it; tests may
    // call it themselves.
    void step();

private:
    static void turn(void* data);
    static void rest(void* data);
    // One frame of the recording, every machine put back after it.
    bool stepPutBack();
    // Ends the recording (finished, failed or cancelled) and tells the user.
    void end(const std::string& message);

    SiteHost* host = nullptr;
    const KeyframeTrack* track = nullptr;
    KeyframeTrack recorded;  // the track as it was at the start
    std::unique_ptr<MotionRecording> recording;
    std::string target;
    bool closing = false;
};

#endif
