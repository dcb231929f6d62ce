#ifndef MOUNDRY_DRAWING_MODULE_DXFDRAWING_H
#define MOUNDRY_DRAWING_MODULE_DXFDRAWING_H

#include <string>

struct PlanDrawing;

// The plan as a DXF file (AutoCAD 2000, which dxflib writes and every CAD
// program reads), 1:1 in the drawing's unit with $INSUNITS naming it: a
// layer for each machine's footprint and one for its zones, and layers for
// the dimensions, the rocks, the floor's grid and the title block. Throws
// std::runtime_error when the file cannot be made.
std::string dxfDrawing(const PlanDrawing& drawing);

#endif
