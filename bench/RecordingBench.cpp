// The costs of recording the keyframes, per frame and for each form, on the
// dig-and-dump example at 30 frames a second (301 frames of the view at its
// start size).
//
// Cases:
//   Frame/draw            the site view's draw pass at a frame's pose, to
//                         glFinish()
//   Frame/readback        reading that frame back (glReadPixels, rows
//                         turned top down)
//   Frame/encode/FORM     the writer's work on one frame already drawn
//   Recording/FORM        the whole recording, one iteration a recording:
//                         every frame posed, drawn, read back and encoded
//                         (the encoding on its own thread), the file
//                         finished and named; "ms_frame" is its time a
//                         frame, "draw_ms" and "encode_ms" the time the two
//                         threads spent, "vs_serial" the whole against the
//                         two one after the other (below 1: they overlap),
//                         "bytes" the file's size
//
// FORM is webp, mp4, png (a folder of frames) or csv (the table, no
// drawing).

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "recording/MotionRecording.h"
#include "recording/RecordTarget.h"
#include "site/SiteDocument.h"

#include <FL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int Fps = 30;

struct Form {
    const char* name;
    const char* target;  // in the benchmark's own folder
};
const Form Forms[] = {
    {"webp", "dig.webp"}, {"mp4", "dig.mp4"}, {"png", "dig/"}, {"csv", "dig.csv"}};

fs::path benchFolder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("moundry-record-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The frames of the cycle one after the other, round and round.
class CycleFrames {
public:
    explicit CycleFrames(MoundryWindow* site) : site(site) {}
    double next() {
        const KeyframeTrack& track = site->services.get<KeyframeTrack>();
        const double seconds = track.startSeconds() + double(frame) / Fps;
        frame = (frame + 1) % MotionRecording::frameCount(track, Fps);
        track.pose(seconds, site->machines);
        return seconds;
    }

private:
    MoundryWindow* site;
    int frame = 0;
};

void draw(benchmark::State& state, MoundryWindow* site) {
    CycleFrames frames(site);
    for (auto _ : state) {
        frames.next();
        const auto start = std::chrono::steady_clock::now();
        site->view->make_current();
        site->view->draw();
        glFinish();
        state.SetIterationTime(secondsSince(start));
    }
}

void readBack(benchmark::State& state, MoundryWindow* site) {
    CycleFrames frames(site);
    for (auto _ : state) {
        frames.next();
        site->view->make_current();
        site->view->draw();
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        ViewPicture picture;
        picture.width = site->view->w();
        picture.height = site->view->h();
        picture.rgb.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
        std::vector<unsigned char> bottomUp(picture.rgb.size());
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE,
                     bottomUp.data());
        const std::size_t row = std::size_t(picture.width) * 3;
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(&picture.rgb[std::size_t(y) * row],
                        &bottomUp[std::size_t(picture.height - 1 - y) * row], row);
        benchmark::DoNotOptimize(picture.rgb.data());
        state.SetIterationTime(secondsSince(start));
    }
}

// One recording's frames, drawn once before the timing.
std::vector<RecordedFrame> cycleFrames(MoundryWindow* site) {
    std::vector<RecordedFrame> frames;
    const int count = MotionRecording::frameCount(site->services.get<KeyframeTrack>(), Fps);
    CycleFrames cycle(site);
    for (int k = 0; k < count; ++k) {
        RecordedFrame frame;
        frame.seconds = cycle.next();
        frame.picture = ViewPicture::take(*site);
        for (const Machine* machine : site->machines)
            frame.values.insert(frame.values.end(), machine->parameters.begin(),
                                machine->parameters.end());
        for (Machine* machine : site->machines) {
            float x, y, z;
            if (machine->getToolPosition(x, y, z))
                frame.values.insert(frame.values.end(), {x, y, z});
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

void encode(benchmark::State& state, MoundryWindow* site, Form form) {
    static const std::vector<RecordedFrame> frames = cycleFrames(site);
    const std::string target = (benchFolder() / form.target).string();
    const std::vector<std::string> columns = MotionRecording::columns(site->machines);
    auto writer = makeFrameWriter(recordFormOf(target), target, Fps, columns);
    std::size_t k = 0;
    for (auto _ : state) {
        if (k == frames.size()) {
            // A new file, untimed, for the next round of the cycle.
            state.PauseTiming();
            writer = makeFrameWriter(recordFormOf(target), target, Fps, columns);
            k = 0;
            state.ResumeTiming();
        }
        writer->add(frames[k++]);
    }
}

std::uintmax_t sizeOf(const fs::path& target) {
    if (!fs::is_directory(target)) return fs::file_size(target);
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(target)) bytes += entry.file_size();
    return bytes;
}

void record(benchmark::State& state, MoundryWindow* site, Form form) {
    const fs::path target = benchFolder() / form.target;
    double drawing = 0, encoding = 0, whole = 0;
    int frames = 0;
    for (auto _ : state) {
        fs::remove_all(target);
        const auto start = std::chrono::steady_clock::now();
        auto writer = makeFrameWriter(recordFormOf(target.string()), target.string(), Fps,
                                      MotionRecording::columns(site->machines));
        MotionRecording recording(
            site->services.get<KeyframeTrack>(), site->machines, Fps,
            [site] { return ViewPicture::take(*site); }, std::move(writer));
        while (recording.step()) {
        }
        recording.finish();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        whole += seconds;
        drawing += recording.drawSeconds;
        encoding += recording.encodeSeconds();
        frames += recording.total();
    }
    const double iterations = double(state.iterations());
    state.counters["ms_frame"] = whole * 1000 / frames;
    state.counters["draw_ms"] = drawing * 1000 / iterations;
    state.counters["encode_ms"] = encoding * 1000 / iterations;
    state.counters["vs_serial"] = whole / (drawing + encoding);
    state.counters["frames"] = double(frames) / iterations;
    state.counters["bytes"] = double(sizeOf(target));
}

void registerCases(MoundryWindow* site) {
    site->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json");
    benchmark::RegisterBenchmark("Frame/draw", draw, site)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Frame/readback", readBack, site)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    for (const Form& form : Forms)
        benchmark::RegisterBenchmark((std::string("Frame/encode/") + form.name).c_str(), encode,
                                     site, form)
            ->Unit(benchmark::kMillisecond);
    for (const Form& form : Forms)
        benchmark::RegisterBenchmark((std::string("Recording/") + form.name).c_str(), record, site,
                                     form)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = runSiteBenchmarks(argc, argv, "moundry_recording_bench", registerCases);
    fs::remove_all(benchFolder());
    return status;
}
