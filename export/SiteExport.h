#ifndef MOUNDRY_EXPORT_SITEEXPORT_H
#define MOUNDRY_EXPORT_SITEEXPORT_H

#include <functional>
#include <stdexcept>
#include <string>

class SiteHost;

// The site shared in 3D: Ctrl+E asks where, in the toolkit's file chooser,
// and writes the posed site as a glTF 2.0 file there, with a notice of where
// it went; `moundry --export` writes one with no window shown.
class SiteExport {
public:
    // A name that ends in neither ".glb" nor ".gltf".
    struct UnknownType : std::invalid_argument {
        using std::invalid_argument::invalid_argument;
    };

    void attach(SiteHost& host);

    // Writes the site as it is now: OUT.glb binary, OUT.gltf JSON with its
    // buffer embedded. The view's camera is the file's. A GL context must be
    // current. The file is written beside its place and renamed there, so
    // nothing half written is left. Throws UnknownType for another name and
    // std::runtime_error saying why when it cannot be written.
    static void write(SiteHost& host, const std::string& path);
    // Whether the name is one write() takes (.glb or .gltf, in any case).
    static bool knownType(const std::string& path);

    // Where Ctrl+E's file chooser is asked; the tests put their own answer.
    std::function<std::string()> choose;

private:
    void exportChosen();

    SiteHost* host = nullptr;
};

#endif
