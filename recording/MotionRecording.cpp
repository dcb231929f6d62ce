/*
 * Samples a keyframe track at evenly spaced times. Each step() poses the machines for the next
 * frame, gathers their values and, if the writer wants one, a picture, then queues the frame for
 * the encoder thread. After the last step comes finish(), or close() and then closed(), to
 * complete the file.
 */
#include "recording/MotionRecording.h"

#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"

#include <chrono>
#include <cmath>

// The writer parameter is empty once moved from, so the encoder gets the member, which is declared
// before it and already set.
MotionRecording::MotionRecording(const KeyframeTrack& track, const std::vector<Machine*>& machines,
                                 int fps, DrawFrame draw, std::unique_ptr<FrameWriter> writer)
    : track(track),
      machines(machines),
      fps(fps),
      frames(frameCount(track, fps)),
      draw(std::move(draw)),
      writer(std::move(writer)),
      encoder(*this->writer) {
}

int MotionRecording::frameCount(const KeyframeTrack& track, int fps) {
    // A last keyframe on a whole frame's time is a frame, even where the
    // product comes out a hair below the whole number (1.1 s at 10 fps).
    const double steps = (track.endSeconds() - track.startSeconds()) * fps;
    // Two seconds at 30 fps give 60 steps and 61 frames, as both ends count; a single keyframe
    // gives 1.
    return int(std::floor(steps * (1 + 1e-12) + 1e-9)) + 1;
}

std::vector<std::string> MotionRecording::columns(const std::vector<Machine*>& machines) {
    std::vector<std::string> names;
    for (const Machine* machine : machines)
        for (const std::string& label : machine->parameterNames)
            names.push_back(machine->name + "." + label);
    // Tool columns come after all the parameter columns, the order in which step() appends the
    // values; the two must change together.
    for (Machine* machine : machines) {
        float x, y, z;
        if (!machine->getToolPosition(x, y, z)) continue;
        for (const char* axis : {".tool.x", ".tool.y", ".tool.z"})
            names.push_back(machine->name + axis);
    }
    return names;
}

double MotionRecording::frameSeconds(int frame) const {
    return track.startSeconds() + double(frame) / fps;
}

bool MotionRecording::step() {
    if (next >= frames) return false;
    RecordedFrame frame;
    frame.seconds = frameSeconds(next);
    // Posing comes first, since the values, tool points and picture below are taken from the
    // machines as they stand.
    track.pose(frame.seconds, machines);
    for (const Machine* machine : machines)
        frame.values.insert(frame.values.end(), machine->parameters.begin(),
                            machine->parameters.end());
    for (Machine* machine : machines) {
        float x, y, z;
        if (machine->getToolPosition(x, y, z)) frame.values.insert(frame.values.end(), {x, y, z});
    }
    if (writer->needsPictures()) {
        const auto start = std::chrono::steady_clock::now();
        frame.picture = draw();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        drawSeconds += took.count();
    }
    encoder.push(std::move(frame));
    ++next;
    return true;
}

void MotionRecording::finish() {
    encoder.finish();
}
