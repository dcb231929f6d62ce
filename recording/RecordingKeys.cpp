#include "recording/RecordingKeys.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "picture/PictureCommands.h"
#include "recording/ViewRecording.h"
#include "site/AtomicFile.h"

#include <FL/Enumerations.H>

#include <cstdio>
#include <ctime>
#include <memory>

void addRecordingKeys(MoundryWindow* window) {
    SiteDisplay* view = window->view;
    auto recording = std::make_shared<ViewRecording>(
        window->keyframes, window->machines,
        ViewRecording::View{[view] { return ViewPicture::take(*view); },
                            [view](const std::string& text) { view->notice.show(view, text); },
                            [view](int done, int total) {
                                if (total == 0) return;
                                char line[80];
                                std::snprintf(line, sizeof line, "Recording: frame %d of %d", done,
                                              total);
                                view->notice.show(view, line);
                            }});
    window->shortcuts.add(FL_F + 12, FL_CTRL, [window, recording] {
        if (recording->running()) return;
        window->player.stop();  // the recording poses the machines itself
        const std::string& site = window->siteFile.fileName();
        recording->start(
            pictureFileName(site.empty() ? "." : folderOf(site), std::time(nullptr), ".webp"));
    });
}
