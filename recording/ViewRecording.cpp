#include "recording/ViewRecording.h"

#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "picture/ViewPicture.h"
#include "recording/RecordingKeys.h"
#include "recording/WebpWriter.h"

#include <FL/Fl.H>

#include <stdexcept>
#include <vector>

namespace {

// How long the recording rests while the encoder catches up or finishes,
// leaving the loop to the user.
constexpr double WaitSeconds = 0.005;

}  // namespace

void ViewRecording::attach(SiteHost& onHost) {
    host = &onHost;
    track = &onHost.services.get<KeyframeTrack>();
    bindRecordingKeys(onHost, *this);
    // Offered to the host, where whatever needs this feature finds it by type.
    onHost.services.offer(*this);
}

ViewRecording::~ViewRecording() {
    Fl::remove_idle(turn, this);
    Fl::remove_timeout(rest, this);
}

bool ViewRecording::start(const std::string& name) {
    if (recording) return false;
    if (track->empty()) {
        host->showNotice("Nothing to record: the site has no keyframes (K adds one)");
        return false;
    }
    recorded = *track;
    try {
        // Each frame's picture is taken with the machines posed at its time;
        // the machines are put back right after (see stepPutBack()).
        recording = std::make_unique<MotionRecording>(
            recorded, host->site.machines(), Fps,
            [this] { return ViewPicture::take(*host, ViewLayers::Recording); },
            std::make_unique<WebpWriter>(name, Fps));
    } catch (const std::runtime_error& error) {
        host->showNotice(std::string("No recording saved: ") + error.what());
        return false;
    }
    target = name;
    closing = false;
    Fl::add_idle(turn, this);
    host->redrawView();
    return true;
}

void ViewRecording::cancel() {
    if (!recording) return;
    end("Recording cancelled, nothing saved");
}

// A frame each turn of the toolkit's loop, as its idle work: the loop
// handles the user's events between any two frames. A timeout would not do:
// one that is late when it sets the next runs that one in the same turn.
void ViewRecording::turn(void* data) {
    ViewRecording* self = static_cast<ViewRecording*>(data);
    self->step();
    if (self->recording && (self->closing || self->recording->waiting())) {
        Fl::remove_idle(turn, data);
        Fl::add_timeout(WaitSeconds, rest, data);
    }
}

// The end of a rest: the file finished, or the next frame taken when the
// encoder has room again.
void ViewRecording::rest(void* data) {
    ViewRecording* self = static_cast<ViewRecording*>(data);
    if (self->closing) self->step();
    if (!self->recording) return;
    if (self->closing || self->recording->waiting())
        Fl::add_timeout(WaitSeconds, rest, data);
    else
        Fl::add_idle(turn, data);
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
        host->redrawView();  // the progress bar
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
    } putBack{host->site.machines(), {}};
    for (const Machine* machine : putBack.machines) putBack.poses.push_back(machine->parameters);
    return recording->step();
}

void ViewRecording::end(const std::string& message) {
    Fl::remove_idle(turn, this);
    Fl::remove_timeout(rest, this);
    recording.reset();  // a recording not finished removes its file
    closing = false;
    host->showNotice(message);
}
