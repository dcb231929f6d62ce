#ifndef MOUNDRY_DRAWING_MODULE_SHEETDRAWING_H
#define MOUNDRY_DRAWING_MODULE_SHEETDRAWING_H

#include <string>

struct PlanDrawing;

// The plan on its paper as an SVG or a PDF, drawn with cairo in vectors
// throughout: north up, at the largest standard scale the plan fits
// (SheetLayout), with a scale bar, a north arrow and the title block along
// the bottom. Throws std::runtime_error when cairo fails.
std::string svgDrawing(const PlanDrawing& drawing);
std::string pdfDrawing(const PlanDrawing& drawing);

#endif
