/*
 * Exports the site, from the shortcut or by a direct call: the path's ending picks the format, the
 * scene is captured through GL and turned into bytes in memory, and only then is the disk touched.
 * An existing file keeps its contents until the last step renames the new one onto it. The
 * shortcut's path relies on attach having set the host and a chooser. It makes the view current
 * before writing and shows exceptions as a notice, whereas a direct caller of write must do both
 * itself.
 */
#include "export/SiteExport.h"

#include "export/SceneCapture.h"
#include "export/SceneWriter.h"
#include "host/DialogKeys.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "render/OrbitCamera.h"
#include "render/SavedMatrices.h"
#include "render/ViewProjection.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/gl.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef MOUNDRY_VERSION
#define MOUNDRY_VERSION "unknown"
#endif

namespace {

constexpr KeyHelp ExportHelp{"Keys", "Ctrl+E", "export the site in 3D (glTF)"};

// The ending must be given in lower case, as only the path's letters are folded: "SITE.GLB" ends
// with ".glb". A path no longer than the ending is refused, so a bare ".glb" does not count.
bool endsWith(const std::string& path, const std::string& ending) {
    if (path.size() <= ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// The camera the view is drawn with now: the chosen machine's for the chase
// and driver's viewpoints, the world camera otherwise.
ViewProjection viewCamera(SiteHost& host) {
    const SavedMatrices saved;
    // At least 1 each way, so that a view without a size cannot divide by zero in the aspect.
    const int width = std::max(1, host.viewWidth()), height = std::max(1, host.viewHeight());
    const float aspect = float(double(width) / double(height));
    glMatrixMode(GL_PROJECTION);
    Machine* chosen = host.site.chosen();
    const SiteState::Viewpoint viewpoint = host.site.viewpoint();
    bool machineCamera = false;
    if (chosen && viewpoint == SiteState::Driver) {
        machineCamera = chosen->setupDriverView(aspect);
    } else if (chosen && viewpoint == SiteState::Chase) {
        chosen->setupMachineView(aspect);
        machineCamera = true;
    }
    // Also taken when setupDriverView returns false: the driver's viewpoint then falls back to the
    // world camera.
    if (!machineCamera) host.site.camera().setProjection(true);
    return ViewProjection::current(width, height);
}

// The bytes written to a file beside `path`, then renamed onto it.
void writeWhole(const std::string& path, const std::string& bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // In the target's own folder, since rename cannot cross file systems: "out/site.glb" gives
    // "out/.export-XXXXXX".
    std::string partial = (slash == std::string::npos ? std::string() : folder) + ".export-XXXXXX";
    // mkstemp writes the name it picks over the X's, so it needs a writable, terminated buffer.
    std::vector<char> name(partial.begin(), partial.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("cannot write in " + folder + ": " + std::strerror(errno));
    partial = name.data();
    std::size_t done = 0;
    // One write may take only part of the bytes, so each round goes on from `done`; an interrupted
    // call is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Kept first, as close and unlink may change errno.
            const int error = errno;
            ::close(fd);
            ::unlink(partial.c_str());
            throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
        }
        done += std::size_t(n);
    }
    // The file's mode as a new file's, which mkstemp's 0600 is not.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // The order matters: the data is flushed before the rename, so that `path` does not come to
    // name a half-written file.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(partial.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
    }
}

}  // namespace

bool SiteExport::knownType(const std::string& path) {
    return endsWith(path, ".glb") || endsWith(path, ".gltf");
}

void SiteExport::write(SiteHost& host, const std::string& path) {
    if (!knownType(path))
        throw UnknownType("a 3D export is written as NAME.glb or NAME.gltf, not '" + path + "'");
    const KeyframeTrack& track = host.services.get<KeyframeTrack>();
    const SceneModel model = SceneCapture::capture(
        host.site.rocks(), host.site.machines(), viewCamera(host), &track,
        std::string("Moundry ") + MOUNDRY_VERSION, host.site.unit().metres(1));
    writeWhole(path, sceneWriter().write(model, endsWith(path, ".glb")));
}

void SiteExport::attach(SiteHost& siteHost) {
    host = &siteHost;
    host->services.offer(*this);
    // A chooser set before attach is kept; any chooser returns an empty string to cancel.
    if (!choose)
        choose = [] {
            const DialogKeys::Open open;
            Fl_Native_File_Chooser chooser;
            chooser.title("Export the Site in 3D");
            chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
            chooser.filter("glTF binary\t*.glb\nglTF JSON\t*.gltf");
            chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
            chooser.preset_file("site.glb");
            if (chooser.show() != 0 || !chooser.filename()) return std::string();
            // A name typed without its type takes the chosen filter's.
            std::string path = chooser.filename();
            // The filters count from 0, so 1 is the JSON one. With the first chosen, "site.v2"
            // becomes "site.v2.glb".
            if (!knownType(path)) path += chooser.filter_value() == 1 ? ".gltf" : ".glb";
            return path;
        };
    host->shortcuts.add('e', FL_CTRL, ExportHelp, [this] { exportChosen(); });
}

void SiteExport::exportChosen() {
    const std::string path = choose();
    if (path.empty()) return;
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    try {
        host->makeViewCurrent();
        write(*host, path);
        host->showNotice("exported the site to " + name);
    } catch (const std::exception& error) {
        host->showNotice(std::string("not exported: ") + error.what());
    }
}
