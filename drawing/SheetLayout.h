#ifndef MOUNDRY_DRAWING_SHEETLAYOUT_H
#define MOUNDRY_DRAWING_SHEETLAYOUT_H

#include "drawing/PlanDrawing.h"

#include <cmath>

// Where a plan lies on its sheet, in millimetres from the sheet's top left:
// a border all round, a strip along the bottom for the scale bar, the north
// arrow and the title block, and the plan above it at the largest standard
// scale (1:1, 1:2, 1:5, 1:10, ... 1:50, 1:100, 1:200, 1:500, ...) at which
// it fits. Inline, as the drawing module lays its sheets out by it too.
struct SheetLayout {
    static constexpr double Border = 10;
    static constexpr double StripHeight = 32;
    static constexpr double Gap = 4;

    double paperWidth = 0, paperHeight = 0;
    // The plan's box on the sheet.
    double left = 0, top = 0, width = 0, height = 0;
    // 1:scale; a millimetre on the sheet is scale / 1000 m on the ground.
    double scale = 1;

    // The layout for a plan `metresWide` by `metresHigh` on a sheet of
    // `paperWidth` by `paperHeight` millimetres.
    static SheetLayout of(double paperWidth, double paperHeight, double metresWide,
                          double metresHigh) {
        SheetLayout layout;
        layout.paperWidth = paperWidth;
        layout.paperHeight = paperHeight;
        layout.left = Border;
        layout.top = Border;
        layout.width = layout.paperWidth - 2 * Border;
        layout.height = layout.paperHeight - 2 * Border - StripHeight - Gap;
        layout.scale =
            standardScale(metresWide * 1000 / layout.width, metresHigh * 1000 / layout.height);
        return layout;
    }

    // The least of 1, 2 and 5 times a power of ten that is at least both
    // ratios (ground millimetres to sheet millimetres).
    static double standardScale(double wide, double high) {
        const double needed = wide > high ? wide : high;
        if (!(needed > 1)) return 1;
        double decade = std::pow(10, std::floor(std::log10(needed)));
        for (;;) {
            for (double step : {1.0, 2.0, 5.0})
                if (step * decade >= needed * (1 - 1e-12)) return step * decade;
            decade *= 10;
        }
    }

    // Sheet millimetres for a length on the ground in metres.
    double onSheet(double metres) const { return metres * 1000 / scale; }

    // The layout of `drawing` on its paper, the box round everything it
    // holds centred in the plan's box, and where its points go on the sheet.
    static SheetLayout of(const PlanDrawing& drawing) {
        double minX, minY, maxX, maxY;
        drawing.extent(minX, minY, maxX, maxY);
        const double m = drawing.metresPerUnit;
        SheetLayout layout =
            of(drawing.paperWidth, drawing.paperHeight, (maxX - minX) * m, (maxY - minY) * m);
        layout.mmPerUnit = layout.onSheet(m);
        layout.west = minX - (layout.width / layout.mmPerUnit - (maxX - minX)) / 2;
        layout.north = maxY + (layout.height / layout.mmPerUnit - (maxY - minY)) / 2;
        return layout;
    }
    // Where an easting and a northing of the drawing fall on the sheet.
    double x(double easting) const { return left + (easting - west) * mmPerUnit; }
    double y(double northing) const { return top + (north - northing) * mmPerUnit; }

    // For a drawing's layout: sheet millimetres a unit of the drawing, and
    // the easting and northing at the plan's box's top left corner.
    double mmPerUnit = 1, west = 0, north = 0;
};

#endif
