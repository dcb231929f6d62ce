#ifndef MOUNDRY_DRAWING_PLANFILE_H
#define MOUNDRY_DRAWING_PLANFILE_H

#include <string>

struct PlanDrawing;

// A plan drawing's file, its form told by its name's extension: .dxf for
// CAD, .svg and .pdf to print and share (any case).
class PlanFile {
public:
    enum Form { Dxf, Svg, Pdf, Unknown };

    static Form formOf(const std::string& path);
    // What the forms are, as a message lists them.
    static const char* formNames() { return "NAME.dxf, NAME.svg or NAME.pdf"; }

    // Writes the drawing to `path` in the form its name gives, loading the
    // drawing module on first use. The file appears whole or not at all:
    // on any failure nothing is left at `path` (an old file there stays) and
    // std::runtime_error names the file and why.
    static void write(const std::string& path, const PlanDrawing& drawing);
};

#endif
