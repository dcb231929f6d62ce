#ifndef MOUNDRY_RECORDING_VIEWRECORDING_H
#define MOUNDRY_RECORDING_VIEWRECORDING_H

#include "picture/ViewPicture.h"
#include "recording/MotionRecording.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeyframeTrack;
class Machine;

// A recording of the keyframe track made from the window (Ctrl+F12): an
// animated WebP of the view as it is shown, a frame each turn of the
// toolkit's loop, so the window keeps answering while it records. Each frame
// poses the machines at its time, takes the view's picture and puts every
// machine back as it was, so the site, its history and its "changed" mark
// stay as they were; the encoding runs on its own thread.
class ViewRecording {
public:
    static constexpr int Fps = 30;

    // What the recording needs of the window.
    struct View {
        // The view's picture as it is shown now, without what only talks to
        // the user (the notice, the progress bar).
        std::function<ViewPicture()> picture;
        // Tells the user something in a line over the view.
        std::function<void(const std::string&)> tell;
        // The frames taken so far and their total changed (a recording
        // started, went on, or ended: then both are 0).
        std::function<void(int done, int total)> progressed;
    };

    // The track and the machines are the window's own, read when a
    // recording starts.
    ViewRecording(const KeyframeTrack& track, const std::vector<Machine*>& machines, View view);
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
    // The share of the frames taken so far, 0 to 1.
    double progress() const;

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

    const KeyframeTrack& track;
    const std::vector<Machine*>& machines;
    View view;
    std::unique_ptr<MotionRecording> recording;
    std::string target;
    bool closing = false;
};

#endif
