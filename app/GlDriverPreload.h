#ifndef MOUNDRY_APP_GLDRIVERPRELOAD_H
#define MOUNDRY_APP_GLDRIVERPRELOAD_H

#include <string>
#include <thread>
#include <vector>

// The GL driver's libraries, loaded on a thread of their own while the
// program opens its display and builds its window. Mapping and relocating
// them (Mesa's driver and the compiler under it: 20 to 30 ms) is most of
// what the window's first GL call would wait for; begun at the start, the
// load runs beside the window's building, and that call finds the libraries
// loaded (the dynamic loader hands back a library it has loaded already,
// also under another of its file names). The files and the way each is
// loaded are the GL library's own, so nothing else changes; a file that is
// not there is passed over, and the GL library loads what it needs itself,
// as it does without this.
class GlDriverPreload {
public:
    struct Library {
        std::string file;
        int flags;  // dlopen's flags, the GL library's own for this file
    };

    // Begins loading `libraries` in order on a thread of its own; there is
    // no thread when there are none or when none can be started.
    explicit GlDriverPreload(std::vector<Library> libraries);
    // Waits for the load to end.
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Returns once every library is loaded or found missing. Until then the
    // toolkit's fatal error (no display, the X connection lost) waits for
    // the load before it ends the process: ending it while a library's own
    // set-up runs on the other thread would run the library's clean-up
    // beside its set-up.
    void wait();

    // What Mesa's GL loads for a window: its vendor library, then its
    // driver from the first of the folders in `driversPath` (colon-
    // separated, LIBGL_DRIVERS_PATH) that holds it, or from `defaultFolder`
    // when no path is given. Nothing when `vendorName`
    // (__GLX_VENDOR_LIBRARY_NAME) asks for another vendor's GL.
    static std::vector<Library> mesaLibraries(const char* vendorName, const char* driversPath,
                                              const std::string& defaultFolder);
    // The same for this process's environment and the driver folder of the
    // system the program was built for; nothing on a machine running
    // NVIDIA's own driver.
    static std::vector<Library> mesaLibraries();

private:
    std::thread loading;
};

#endif
