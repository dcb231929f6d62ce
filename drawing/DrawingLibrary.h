#ifndef MOUNDRY_DRAWING_DRAWINGLIBRARY_H
#define MOUNDRY_DRAWING_DRAWINGLIBRARY_H

#include <string>

struct PlanDrawing;

// The libraries' part of the plan drawings: the DXF (through dxflib) and the
// SVG and PDF sheets (through cairo), each as the file's bytes. It lives in
// the program's drawing module, which alone links those libraries and is
// loaded when a drawing is first written, so that a start that writes none
// does not load them.
class DrawingLibrary {
public:
    enum Sheet { Svg, Pdf };

    virtual ~DrawingLibrary() = default;
    // The drawing 1:1 in its unit. Throws std::runtime_error when the
    // library fails.
    virtual std::string dxf(const PlanDrawing& drawing) const = 0;
    // The drawing on its paper at the largest standard scale it fits.
    // Throws std::runtime_error when the library fails.
    virtual std::string sheet(const PlanDrawing& drawing, Sheet form) const = 0;
};

// The drawing module's library, loaded on first use and kept. Throws
// std::runtime_error when the module is missing.
const DrawingLibrary& drawingLibrary();

// The module's one entry point.
extern "C" const DrawingLibrary* moundryDrawingLibrary();
using DrawingLibraryEntry = const DrawingLibrary* (*)();
constexpr const char* DrawingLibrarySymbol = "moundryDrawingLibrary";
constexpr const char* DrawingModuleName = "moundry-drawing.so";

#endif
