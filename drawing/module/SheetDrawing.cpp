/*
 * Turns a plan into one page of SVG or PDF, returned as a string of bytes. Both public functions
 * go through drawSheet, which opens a cairo surface that streams into the string, lets a
 * SheetPainter draw the page and then checks cairo's status. The painter scales the context once,
 * so everything after that is in millimetres on the paper, with y growing downwards. Shapes are
 * placed through the SheetLayout, while line widths, marks and lettering keep their paper size at
 * any scale.
 */
#include "drawing/module/SheetDrawing.h"

#include "drawing/PlanDrawing.h"
#include "drawing/SheetLayout.h"
#include "plan/PlanGrid.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr double PointsPerMm = 72 / 25.4;
// The coordinates' lines and labels: the plan view's grid colour, and the
// labels' height in millimetres.
constexpr double GridShade[] = {0.55, 0.6, 0.75};
constexpr double GridLabelSize = 2.5;

// Cairo hands over the output in pieces, in order; `closure` is the string given when the surface
// was made, which must live until the surface is finished.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A round length for the scale bar, in the unit: 1, 2 or 5 times a power of
// ten, the longest that stays within `longest` millimetres on the sheet.
double barLength(const SheetLayout& layout, double metresPerUnit, double longest) {
    // The limit in plan units: 70 mm at 1:500 with metres as the unit gives 35. The power of ten
    // below it is 10; 5 x 10 is too long and 2 x 10 fits, so the bar is 20 m. The larger step is
    // tried first so that the first fit is the longest. `most` must be above zero for the
    // logarithm.
    const double most = longest * layout.scale / 1000 / metresPerUnit;
    double length = std::pow(10, std::floor(std::log10(most)));
    for (double step : {5.0, 2.0})
        if (step * length <= most) return step * length;
    return length;
}

// %g keeps six significant digits and drops trailing zeros: 200 gives "200" and 0.5 gives "0.5",
// but 1000000 turns into "1e+06".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Draws one plan on a cairo surface whose units are points.
class SheetPainter {
public:
    // mmPerUnit is read from the finished layout, which relies on the layout being declared before
    // it. The drawing is kept by reference and has to outlive the painter.
    SheetPainter(cairo_t* cr, const PlanDrawing& drawing)
        : cr(cr), drawing(drawing), layout(SheetLayout::of(drawing)), mmPerUnit(layout.mmPerUnit) {
        cairo_scale(cr, PointsPerMm, PointsPerMm);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }

    void paint() {
        plan();
        strip();
        cairo_show_page(cr);
    }

private:
    double sheetX(const Point3& p) const { return layout.x(p.x); }
    double sheetY(const Point3& p) const { return layout.y(p.y); }

    void path(const PlanDrawing::Line& line) {
        for (std::size_t i = 0; i < line.points.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, sheetX(line.points[i]),
                                                     sheetY(line.points[i]));
        if (line.closed) cairo_close_path(cr);
    }
    void stroke(const PlanDrawing::Line& line, double width, double grey) {
        path(line);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_set_line_width(cr, width);
        if (line.dashed) {
            // 2 mm on, 1 mm off. The dash pattern belongs to the context and outlasts the stroke,
            // so it is taken off again below; otherwise later solid lines would come out dashed.
            const double dashes[] = {2, 1};
            cairo_set_dash(cr, dashes, 2, 0);
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // x and y are the left end of the baseline. Showing text leaves cairo's current point behind
    // the last letter, so whatever is drawn next must begin with its own move or rectangle.
    void text(double x, double y, double size, const std::string& words) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, size);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, words.c_str());
    }
    void segment(double x1, double y1, double x2, double y2, double width) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }

    // The site's coordinates over the plan's box, as the plan view shows
    // them: eastings and northings in the unit at the view's round step for
    // the box's width, each line labelled with its coordinate at the box's
    // top and left edges.
    void coordinateGrid() {
        // The layout gives the box's corner in plan units but its size in millimetres, so the size
        // is converted: 200 mm at 5 mm per unit spans 40 units.
        const double unitsPerMm = 1 / mmPerUnit;
        const double west = layout.west, north = layout.north;
        const double east = west + layout.width * unitsPerMm;
        const double south = north - layout.height * unitsPerMm;
        const double step = PlanGrid::step(layout.width * unitsPerMm);
        const int decimals = PlanGrid::decimals(step);
        const double right = layout.left + layout.width, bottom = layout.top + layout.height;
        const std::vector<double> eastings = PlanGrid::lines(west, east, step);
        const std::vector<double> northings = PlanGrid::lines(south, north, step);
        cairo_set_source_rgb(cr, GridShade[0], GridShade[1], GridShade[2]);
        cairo_set_line_width(cr, 0.1);
        for (const double e : eastings) {
            const double x = sheetX({e, 0, 0});
            cairo_move_to(cr, x, layout.top);
            cairo_line_to(cr, x, bottom);
        }
        for (const double n : northings) {
            const double y = sheetY({0, n, 0});
            cairo_move_to(cr, layout.left, y);
            cairo_line_to(cr, right, y);
        }
        cairo_stroke(cr);
        // A label that would run past the box, or a northing's into the
        // eastings' row, is left out.
        cairo_set_font_size(cr, GridLabelSize);
        const double row = layout.top + GridLabelSize + 0.8;
        for (const double e : eastings) {
            const std::string words = PlanGrid::label(e, decimals);
            cairo_text_extents_t size;
            cairo_text_extents(cr, words.c_str(), &size);
            const double x = sheetX({e, 0, 0}) + 0.8;
            if (x + size.x_advance > right) continue;
            cairo_move_to(cr, x, row);
            cairo_show_text(cr, words.c_str());
        }
        for (const double n : northings) {
            const double y = sheetY({0, n, 0}) - 0.8;
            // The label stands 0.8 mm above its line, and its 2.5 mm of height must clear the
            // eastings' baseline by another 0.8 mm. With that baseline 3.3 mm under the box's top,
            // a line less than 7.4 mm below the top goes unlabelled.
            if (y - GridLabelSize < row + 0.8) continue;
            cairo_move_to(cr, layout.left + 0.8, y);
            cairo_show_text(cr, PlanGrid::label(n, decimals).c_str());
        }
    }

    // The order is the stacking, since the fills are opaque: a footprint hides the grid, the
    // rocks, the overlaps and its own zones' lines beneath it, and the dimensions lie over
    // everything.
    void plan() {
        coordinateGrid();
        for (const PlanDrawing::Line& line : drawing.grid) stroke(line, 0.1, 0.75);
        stroke(drawing.floor, 0.35, 0);
        const double half = drawing.rockSide / 2 * mmPerUnit;
        for (const Point3& rock : drawing.rocks) {
            cairo_rectangle(cr, sheetX(rock) - half, sheetY(rock) - half, 2 * half, 2 * half);
            cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
            cairo_fill(cr);
        }
        // The overlaps shaded and outlined in red, as the DXF has them.
        for (const PlanDrawing::Line& overlap : drawing.overlaps) {
            path(overlap);
            cairo_set_source_rgb(cr, 1, 0xb3 / 255.0, 0xb3 / 255.0);
            // The preserving fill keeps the path for the outline; a plain fill would empty it and
            // leave nothing to stroke.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0.8, 0, 0);
            cairo_set_line_width(cr, 0.18);
            cairo_stroke(cr);
        }
        for (const PlanDrawing::MachinePlan& machine : drawing.machines) {
            for (const PlanDrawing::Line& zone : machine.zones) stroke(zone, 0.25, 0.2);
            for (const PlanDrawing::Line& outline : machine.footprint) {
                path(outline);
                cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 0.35);
                cairo_stroke(cr);
            }
            const double x = sheetX(machine.centre), y = sheetY(machine.centre);
            segment(x - 1.5, y, x + 1.5, y, 0.25);
            segment(x, y - 1.5, x, y + 1.5, 0.25);
            text(x + 2, y - 2, 3, machine.name);
        }
        for (const PlanDrawing::Dimension& d : drawing.dimensions) {
            const double x1 = sheetX(d.from), y1 = sheetY(d.from);
            const double x2 = sheetX(d.to), y2 = sheetY(d.to);
            segment(x1, y1, x2, y2, 0.25);
            const double length = std::hypot(x2 - x1, y2 - y1);
            // The direction is divided by the length, so a dimension whose ends coincide gets no
            // ticks. The offset is the line's normal, 1.5 mm long: for a line from (0, 0) to (40,
            // 0) it is (0, 1.5), which makes each tick 3 mm long.
            if (length > 0) {
                // Ticks across each end, and the length at the middle.
                const double nx = -(y2 - y1) / length * 1.5, ny = (x2 - x1) / length * 1.5;
                segment(x1 - nx, y1 - ny, x1 + nx, y1 + ny, 0.25);
                segment(x2 - nx, y2 - ny, x2 + nx, y2 + ny, 0.25);
            }
            text((x1 + x2) / 2, (y1 + y2) / 2 - 1, 2.5, d.text);
        }
    }

    void strip() {
        const double top = layout.paperHeight - SheetLayout::Border - SheetLayout::StripHeight;
        const double bottom = layout.paperHeight - SheetLayout::Border;
        const double right = layout.paperWidth - SheetLayout::Border;
        cairo_rectangle(cr, SheetLayout::Border, SheetLayout::Border, right - SheetLayout::Border,
                        bottom - SheetLayout::Border);
        cairo_move_to(cr, SheetLayout::Border, top);
        cairo_line_to(cr, right, top);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);

        // The scale bar: a round length in the unit, its ends labelled from
        // the ticks' own places.
        const double length = barLength(layout, drawing.metresPerUnit, 70);
        const double x0 = SheetLayout::Border + 6, y = top + 16;
        const double x1 = x0 + length * mmPerUnit;
        cairo_rectangle(cr, x0, y - 1, (x1 - x0) / 2, 2);
        cairo_fill(cr);
        cairo_rectangle(cr, x0, y - 1, x1 - x0, 2);
        cairo_set_line_width(cr, 0.25);
        cairo_stroke(cr);
        text(x0, y - 3, 3, "0");
        text(x1, y - 3, 3, number(length) + " " + drawing.unitName);
        text(x0, y + 7, 3, scaleText());

        // The north arrow, north being up on the sheet.
        const double ax = SheetLayout::Border + 110, ay = top + 6;
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, ax + 3, ay + 14);
        cairo_line_to(cr, ax, ay + 11);
        cairo_line_to(cr, ax - 3, ay + 14);
        cairo_close_path(cr);
        cairo_fill(cr);
        text(ax + 5, ay + 5, 4, "N");

        // The title block at the right.
        const double left = right - 125;
        segment(left, top, left, bottom, 0.5);
        const std::string lines[] = {drawing.date, scaleText() + " on " + drawing.paperName,
                                     drawing.unitNote, drawing.program};
        text(left + 4, top + 7, 4.5, drawing.siteName);
        // The baselines fall 13, 17.6, 22.2 and 26.8 mm below the strip's top, and an empty string
        // still takes up its row. A fifth line would sit at 31.4 mm, which StripHeight would have
        // to allow for.
        double line = top + 13;
        for (const std::string& words : lines) {
            text(left + 4, line, 3, words);
            line += 4.6;
        }
    }

    std::string scaleText() const { return "scale 1:" + number(layout.scale); }

    cairo_t* cr;
    const PlanDrawing& drawing;
    SheetLayout layout;
    double mmPerUnit = 1;
};

// Cairo objects remember an error and ignore later calls, so the painter checks nothing and the
// statuses are read once at the end.
std::string drawSheet(const PlanDrawing& drawing, bool pdf) {
    std::string bytes;
    const double width = drawing.paperWidth * PointsPerMm;
    const double height = drawing.paperHeight * PointsPerMm;
    cairo_surface_t* surface =
        pdf ? cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height)
            : cairo_svg_surface_create_for_stream(appendBytes, &bytes, width, height);
    // Has to be set before anything is drawn on the surface.
    if (!pdf) cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    if (pdf)
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, drawing.siteName.c_str());
    cairo_t* cr = cairo_create(surface);
    SheetPainter(cr, drawing).paint();
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing writes out what the surface still holds through appendBytes; until then the bytes
    // are incomplete. The status is read after this, to catch errors in writing, and before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    const cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : finished;
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cairo could not draw the plan: ") +
                                 cairo_status_to_string(status));
    return bytes;
}

}  // namespace

std::string svgDrawing(const PlanDrawing& drawing) {
    return drawSheet(drawing, false);
}

std::string pdfDrawing(const PlanDrawing& drawing) {
    return drawSheet(drawing, true);
}
