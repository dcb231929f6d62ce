/*
 * Records the keyframed motion frame by frame into a writer chosen from the target's name.
 * recordMotion makes the writer, readies the view only if that writer needs pictures, then hands
 * both to a MotionRecording and steps it until it is done or a signal arrives. The signal handler
 * only sets a flag, which the loop polls, so all cleaning up happens in ordinary code.
 */
#include "app/RecordCommand.h"

#include "app/CommandLine.h"
#include "app/MoundryWindow.h"
#include "app/Screenshot.h"
#include "app/SiteDisplay.h"
#include "recording/MotionRecording.h"
#include "recording/RecordTarget.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

// Zero means no signal yet, as signal numbers are positive. A handler may safely write little more
// than this type.
volatile std::sig_atomic_t interruption = 0;

void noteInterruption(int signal) {
    interruption = signal;
}

// The signals that end a recording; each removes the partial file first.
constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The progress line on standard error: rewritten in place, ended at the
// end.
class ProgressLine {
public:
    explicit ProgressLine(const std::string& program)
        : program(program), shown(::isatty(STDERR_FILENO)), start(Clock::now()) {}

    void show(int done, int total) {
        if (!shown) return;
        const std::chrono::duration<double> spent = Clock::now() - start;
        // The average time per frame so far times the frames left: 30 of 120 done in 6 s gives 6 /
        // 30 * 90 = 18 s. Before the first frame there is no average, so it shows 0.
        const double left = done > 0 ? spent.count() / done * (total - done) : 0;
        std::fprintf(stderr, "\r%s: recording frame %d of %d, %.0f s left   ", program.c_str(),
                     done, total, left);
        std::fflush(stderr);
    }
    void end() {
        if (shown) std::fputc('\n', stderr);
        // Also silences later calls, so a second end adds no blank line.
        shown = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string program;
    bool shown;
    Clock::time_point start;
};

}  // namespace

int recordMotion(MoundryWindow* window, CommandLine& command) {
    const char* program = command.program.c_str();
    if (window->services.get<KeyframeTrack>().empty()) {
        std::fprintf(stderr, "%s: %s has no keyframes to record\n", program,
                     command.siteFile.empty() ? "the start site" : command.siteFile.c_str());
        return 1;
    }
    for (int signal : InterruptSignals) std::signal(signal, noteInterruption);
    std::unique_ptr<FrameWriter> writer;
    try {
        writer = makeFrameWriter(recordFormOf(command.record), command.record, command.fps,
                                 MotionRecording::columns(window->machines));
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    // Stays empty for a writer that needs no pictures.
    MotionRecording::DrawFrame draw;
    if (writer->needsPictures()) {
        if (!prepareViewForPictures(window, command)) {
            std::fprintf(stderr, "%s: the view was never shown, nothing recorded\n", program);
            return 1;
        }
        draw = [window, &command] {
            return commandPicture(*window->view, command, ViewLayers::Recording);
        };
    }

    ProgressLine progress(program);
    // The recording lives inside this block, so it is destroyed before the code below reports an
    // error or an interruption.
    try {
        MotionRecording recording(window->services.get<KeyframeTrack>(), window->machines,
                                  command.fps, std::move(draw), std::move(writer));
        progress.show(0, recording.total());
        // The flag is tested between steps, so a frame already begun is completed before the loop
        // stops.
        while (!interruption && recording.step())
            progress.show(recording.done(), recording.total());
        if (!interruption) recording.finish();
    } catch (const std::runtime_error& error) {
        progress.end();
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    progress.end();
    if (interruption) {
        // The recording is gone, and with it its partial file: end as the
        // signal would have.
        std::fprintf(stderr, "%s: recording interrupted, %s not written\n", program,
                     command.record.c_str());
        const int signal = interruption;
        // The default action must be back before raise, or noteInterruption would just set the
        // flag again and the process would not end by the signal.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 1;
    }
    for (int signal : InterruptSignals) std::signal(signal, SIG_DFL);
    return 0;
}
