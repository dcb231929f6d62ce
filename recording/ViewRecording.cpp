#include "recording/ViewRecording.h"

#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "recording/WebpWriter.h"

#include <FL/Fl.H>

#include <stdexcept>

namespace {

// How long a turn waits while the encoder catches up or finishes: short
// enough to keep the frames coming, long enough to leave the loop to the
// user.
constexpr double WaitSeconds = 0.005;

}  // namespace

ViewRecording::ViewRecording(const KeyframeTrack& track, const std::vector<Machine*>& machines,
                             View view)
    : track(track), machines(machines), view(std::move(view)) {
}

ViewRecording::~ViewRecording() {
    Fl::remove_timeout(tick, this);
}

bool ViewRecording::start(const std::string& name) {
    if (recording) return false;
    if (track.empty()) {
        view.tell("Nothing to record: the site has no keyframes (K adds one)");
        return false;
    }
    try {
        // Each frame's picture is taken with the machines posed at its time;
        // the machines are put back right after (see step()).
        recording = std::make_unique<MotionRecording>(
            track, machines, Fps, [this] { return view.picture(); },
            std::make_unique<WebpWriter>(name, Fps));
    } catch (const std::runtime_error& error) {
        view.tell(std::string("No recording saved: ") + error.what());
        return false;
    }
    target = name;
    closing = false;
    Fl::add_timeout(0, tick, this);
    view.progressed(0, recording->total());
    return true;
}

void ViewRecording::cancel() {
    if (!recording) return;
    end("Recording cancelled, nothing saved");
}

double ViewRecording::progress() const {
    if (!recording || recording->total() == 0) return 0;
    return double(recording->done()) / recording->total();
}

void ViewRecording::tick(void* data) {
    ViewRecording* self = static_cast<ViewRecording*>(data);
    self->step();
    if (!self->recording) return;
    const bool waiting = self->closing || self->recording->waiting();
    Fl::repeat_timeout(waiting ? WaitSeconds : 0, tick, data);
}

void ViewRecording::step() {
    if (!recording) return;
    try {
        if (closing) {
            if (recording->closed()) end("Recording saved to " + target);
            return;
        }
        if (recording->waiting()) return;
        const bool taken = stepPutBack();
        if (!taken || recording->done() == recording->total()) {
            recording->close();
            closing = true;
        }
        view.progressed(recording->done(), recording->total());
    } catch (const std::runtime_error& error) {
        end(std::string("No recording saved: ") + error.what());
    }
}

bool ViewRecording::stepPutBack() {
    // Every machine as it stands now (the user may have moved one since the
    // last frame), put back after the frame's pose, whatever happens.
    struct PutBack {
        const std::vector<Machine*>& machines;
        std::vector<std::vector<float>> poses;
        ~PutBack() {
            for (std::size_t i = 0; i < machines.size(); ++i) machines[i]->parameters = poses[i];
        }
    } putBack{machines, {}};
    for (const Machine* machine : machines) putBack.poses.push_back(machine->parameters);
    return recording->step();
}

void ViewRecording::end(const std::string& message) {
    Fl::remove_timeout(tick, this);
    recording.reset();  // a recording not finished removes its file
    closing = false;
    view.progressed(0, 0);
    view.tell(message);
}
