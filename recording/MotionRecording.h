#ifndef MOUNDRY_RECORDING_MOTIONRECORDING_H
#define MOUNDRY_RECORDING_MOTIONRECORDING_H

#include "recording/EncoderThread.h"
#include "recording/FrameWriter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeyframeTrack;
class Machine;

// A keyframe track recorded frame by frame at a fixed step: frame k shows
// the machines posed at t0 + k / fps, t0 the first keyframe's time, for k
// from 0 to floor((t_last - t0) * fps), posed by the track just as playback
// poses them. The step never follows the clock, so a recording is the same
// on a slow machine and a fast one. Each frame is drawn on the caller's
// thread and encoded on the encoder's. Destroying a recording before
// finish() cancels it: nothing is left under the target's name.
class MotionRecording {
public:
    // The view drawn with the machines posed, as a picture.
    using DrawFrame = std::function<ViewPicture()>;

    // `draw` may be empty when the writer needs no pictures. The track must
    // not be empty; the machines stay posed as the last frame left them.
    MotionRecording(const KeyframeTrack& track, const std::vector<Machine*>& machines, int fps,
                    DrawFrame draw, std::unique_ptr<FrameWriter> writer);

    // The number of frames a track gives at `fps`.
    static int frameCount(const KeyframeTrack& track, int fps);
    // The value columns a recording of these machines has: every machine's
    // every parameter, "Machine.Label", then every tool point,
    // "Machine.tool.x", ".y", ".z", for the machines that have a tool.
    static std::vector<std::string> columns(const std::vector<Machine*>& machines);

    // Poses, draws and queues the next frame; false when none was left.
    bool step();
    // Whether step() would wait for the encoder now.
    bool waiting() { return encoder.full(); }
    // Waits for the encoder and gives the file its name.
    void finish();
    // The same without waiting, for a caller that must not block: close()
    // after the last step, then closed() until it is true.
    void close() { encoder.close(); }
    bool closed() { return encoder.closed(); }

    int total() const { return frames; }
    int done() const { return next; }
    double frameSeconds(int frame) const;

    // The time spent so far, in seconds: drawing (with reading back) on the
    // caller's thread, encoding on the encoder's.
    double drawSeconds = 0;
    double encodeSeconds() { return encoder.encodeSeconds(); }

private:
    const KeyframeTrack& track;
    std::vector<Machine*> machines;
    int fps;
    int frames;
    int next = 0;
    DrawFrame draw;
    std::unique_ptr<FrameWriter> writer;
    EncoderThread encoder;  // after the writer: stops before it goes
};

#endif
