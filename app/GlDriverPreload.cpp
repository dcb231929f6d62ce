#include "app/GlDriverPreload.h"

#include <FL/Fl.H>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#ifndef MOUNDRY_GL_DRIVER_FOLDER
#define MOUNDRY_GL_DRIVER_FOLDER "/usr/lib/dri"
#endif

namespace {

// Mesa builds all its drivers into one file under many names; the software
// one is there whatever the display, and loading it loads them all.
constexpr const char* DriverFile = "swrast_dri.so";

// The load under way, for the fatal error to wait for, and the toolkit's
// own fatal error that it stands in for meanwhile.
GlDriverPreload* running = nullptr;
void (*toolkitFatal)(const char*, ...) = nullptr;

// The toolkit's fatal error, said and ended as the toolkit does, once the
// load has ended.
void fatalAfterLoad(const char* format, ...) {
    if (running) running->wait();
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
}

void loadAll(const std::vector<GlDriverPreload::Library>& libraries) {
    // Each handle is kept: the GL library loads the same files and keeps
    // them until the process ends.
    for (const GlDriverPreload::Library& library : libraries)
        ::dlopen(library.file.c_str(), library.flags);
}

}  // namespace

GlDriverPreload::GlDriverPreload(std::vector<Library> libraries) {
    if (libraries.empty()) return;
    try {
        loading = std::thread(loadAll, std::move(libraries));
    } catch (const std::system_error&) {
        return;  // the GL library loads them itself, as without this
    }
    running = this;
    toolkitFatal = Fl::fatal;
    Fl::fatal = fatalAfterLoad;
}

GlDriverPreload::~GlDriverPreload() {
    wait();
}

void GlDriverPreload::wait() {
    if (!loading.joinable()) return;
    loading.join();
    Fl::fatal = toolkitFatal;
    running = nullptr;
}

std::vector<GlDriverPreload::Library> GlDriverPreload::mesaLibraries(
    const char* vendorName, const char* driversPath, const std::string& defaultFolder) {
    if (vendorName && *vendorName && std::string(vendorName) != "mesa") return {};
    // The GL vendor library is loaded lazily, the driver at once and for
    // every later library's use, as the GL library loads them.
    std::vector<Library> libraries = {{"libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL}};
    // A path given is the only place Mesa looks: the default folder is not
    // tried after it.
    std::vector<std::string> folders;
    if (driversPath && *driversPath) {
        const std::string path = driversPath;
        std::size_t from = 0;
        while (from <= path.size()) {
            const std::size_t colon = std::min(path.find(':', from), path.size());
            if (colon > from) folders.push_back(path.substr(from, colon - from));
            from = colon + 1;
        }
    } else {
        folders.push_back(defaultFolder);
    }
    for (const std::string& folder : folders) {
        const std::string file = folder + "/" + DriverFile;
        if (::access(file.c_str(), R_OK) != 0) continue;
        libraries.push_back({file, RTLD_NOW | RTLD_GLOBAL});
        break;
    }
    return libraries;
}

std::vector<GlDriverPreload::Library> GlDriverPreload::mesaLibraries() {
    // A machine with NVIDIA's own driver running most likely shows its GL
    // through NVIDIA's libraries, not Mesa's: nothing is loaded early there.
    if (::access("/proc/driver/nvidia", F_OK) == 0) return {};
    // Read as the GL libraries read them: not for a program run with
    // another user's rights.
    return mesaLibraries(::secure_getenv("__GLX_VENDOR_LIBRARY_NAME"),
                         ::secure_getenv("LIBGL_DRIVERS_PATH"), MOUNDRY_GL_DRIVER_FOLDER);
}
