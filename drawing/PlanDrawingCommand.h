#ifndef MOUNDRY_DRAWING_PLANDRAWINGCOMMAND_H
#define MOUNDRY_DRAWING_PLANDRAWINGCOMMAND_H

#include <functional>
#include <string>

class SiteHost;
struct PlanDrawing;

// Ctrl+P: asks where to save the site's plan drawing (DXF, SVG or PDF, on
// the site's paper), writes it and says where it went, or why not, in the
// notice over the view.
class PlanDrawingCommand {
public:
    void attach(SiteHost& host);

    // Asks for the file, then saves; an empty choice saves nothing.
    void saveChosen();
    // Writes the site's plan to `path`; the file's name, or an empty string
    // after the notice of a failure.
    std::string save(const std::string& path);

    // The file to write, or empty for none: the toolkit's chooser, opening
    // in the site file's folder; tests give their own.
    std::function<std::string()> chooseFile;

private:
    SiteHost* host = nullptr;
};

#endif
