#include "recording/RecordingKeys.h"

#include "host/SiteHost.h"
#include "motion/KeyframePlayer.h"
#include "picture/PictureCommands.h"
#include "recording/ViewRecording.h"
#include "render/ViewOverlay.h"
#include "site/AtomicFile.h"
#include "site/SiteDocument.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr KeyHelp RecordHelp{"Keys", "Ctrl+F12", "record the keyframes as an animated WebP"};

// The progress bar's band at the bottom of the view, in pixels.
constexpr int BarHeight = 22;
constexpr int BarMargin = 4;

// A dark band with the share of frames taken filled in, and the count over it.
void drawProgress(const ViewRecording& recording, BottomLayout::Band band, int width, int height) {
    drawOverView(width, height, [&] {
        glColor3f(0.1f, 0.1f, 0.1f);
        glRecti(band.x, band.y, band.x + band.width, band.y + band.height);
        const int left = band.x + BarMargin;
        const int right = band.x + band.width - BarMargin;
        const int total = recording.total();
        const int filled = total > 0 ? left + (right - left) * recording.done() / total : left;
        glColor3f(0.2f, 0.45f, 0.7f);
        glRecti(left, band.y + BarMargin, filled, band.y + band.height - BarMargin);
        char line[96];
        std::snprintf(line, sizeof line, "Recording frame %d of %d (Escape cancels)",
                      recording.done(), total);
        glColor3f(1, 1, 1);
        chooseOverlayFont(FL_HELVETICA, 12);
        drawWords(line, float(left + 4), float(band.y + 7));
    });
}

}  // namespace

void bindRecordingKeys(SiteHost& host, ViewRecording& recording) {
    const SiteDocument& siteFile = host.services.get<SiteDocument>();
    KeyframePlayer& player = host.services.get<KeyframePlayer>();
    host.shortcuts.add(FL_F + 12, FL_CTRL, RecordHelp, [&] {
        if (recording.running()) return;
        player.stop();  // the recording poses the machines itself
        const std::string& site = siteFile.fileName();
        recording.start(
            pictureFileName(site.empty() ? "." : folderOf(site), std::time(nullptr), ".webp"));
    });
    host.escape.add(
        ViewRecording::EscapeLevel, [&] { return recording.running(); },
        [&] { recording.cancel(); });
    host.site.replaced.connect([&] { recording.cancel(); });
    // A window closed while it records leaves no file either: the program
    // ends without taking the rest of the frames.
    host.addCloseCheck([&] {
        recording.cancel();
        return true;
    });

    const BottomLayout::Place place = host.bottom.add(
        ViewRecording::ProgressRank, [&] { return recording.running() ? BarHeight : 0; });
    host.layers.add(
        ViewLayers::Bottom, [&] { return recording.running(); },
        [&host, &recording, place](int width, int height) {
            drawProgress(recording, host.bottom.band(place, width), width, height);
        },
        false);
}
