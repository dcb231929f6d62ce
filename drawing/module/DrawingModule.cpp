/*
 * Hands out the one object through which the program reaches the DXF and sheet writers.
 */
#include "drawing/DrawingLibrary.h"
#include "drawing/module/DxfDrawing.h"
#include "drawing/module/SheetDrawing.h"

namespace {

// The drawing module's library: dxflib's DXF and cairo's sheets.
class ModuleLibrary : public DrawingLibrary {
public:
    std::string dxf(const PlanDrawing& drawing) const override { return dxfDrawing(drawing); }
    std::string sheet(const PlanDrawing& drawing, Sheet form) const override {
        return form == Pdf ? pdfDrawing(drawing) : svgDrawing(drawing);
    }
};

}  // namespace

// C linkage keeps the name unmangled. The library is made on the first call and stays owned here.
extern "C" const DrawingLibrary* moundryDrawingLibrary() {
    static const ModuleLibrary library;
    return &library;
}
