#ifndef MOUNDRY_DRAWING_PLANDRAWING_H
#define MOUNDRY_DRAWING_PLANDRAWING_H

#include "render/Point3.h"
#include "scene/PlanSettings.h"

#include <string>
#include <vector>

class Machine;
struct PosedMachine;
struct Rock;

// What a drawing of the site's plan holds, already placed on the ground:
// every point is an easting (x) and a northing (y) in the site's unit, with
// the site's origin added and its north turned up (z is 0). The DXF writes
// these coordinates as they are; the sheets (SVG, PDF) scale them onto the
// paper. Nothing here is drawn again from a machine: the footprints are those
// of the captured geometry, which the plan view shows too.
struct PlanDrawing {
    struct Line {
        std::vector<Point3> points;
        bool closed = false;
        bool dashed = false;  // a margin around a zone
    };
    struct MachinePlan {
        std::string name;
        Point3 centre{0, 0, 0};       // where it turns: its X and Z on the ground
        std::vector<Line> footprint;  // closed outlines
        std::vector<Line> zones;      // tail swing and reach, margins dashed
    };
    struct Dimension {
        Point3 from{0, 0, 0}, to{0, 0, 0};
        std::string text;  // its length with the unit, as the program shows it
    };

    std::vector<MachinePlan> machines;
    // Where two machines' exclusion zones (their reach grown by the margin)
    // overlap: shaded and outlined, in the DXF as solid hatches.
    std::vector<Line> overlaps;
    std::vector<Point3> rocks;  // each rock's centre
    double rockSide = 0;        // a rock's edge, in the unit
    Line floor;                 // the floor's outline, closed
    std::vector<Line> grid;     // the floor's tile lines
    std::vector<Dimension> dimensions;

    // The unit the coordinates are in ("m" for a site without one), and how
    // many metres one of it is.
    std::string unitName = "m";
    double metresPerUnit = 1;
    // The title block: the site's name, the date, what the unit is (or that
    // none is set) and the program with its version ("Moundry 1.0").
    std::string siteName;
    std::string date;
    std::string unitNote;
    std::string program;
    // The sheet for SVG and PDF, as the site's paper gives it: its name
    // ("A3 landscape") and its size in millimetres, as it is turned.
    std::string paperName = "A3 landscape";
    double paperWidth = 420, paperHeight = 297;

    // Puts the drawing on `paper`.
    void setPaper(const Paper& paper);

    // The plan of the site: the machines where they stand (`posed`, in the
    // order of `machines`) with their zones worked out from their shapes
    // (a GL context must be current), the rocks, the floor and the plan
    // settings' dimension lines, with their unit, origin, north and margin.
    static PlanDrawing of(const std::vector<Machine*>& machines,
                          const std::vector<PosedMachine>& posed, const std::vector<Rock>& rocks,
                          const PlanSettings& plan, const std::string& siteName,
                          const std::string& date);

    // The date a drawing is dated with: today's, as YYYY-MM-DD (UTC).
    static std::string today();
    // A world point on the ground (x, z) as an easting and northing.
    static Point3 placed(const PlanSettings& plan, double x, double z);
    // The drawing's layer for a machine's `part` ("FOOTPRINT", "ZONES"): the
    // machine's name in capitals, anything but a letter or digit as '-'.
    // (Inline, as the drawing module uses it too.)
    static std::string layerOf(const std::string& machine, const char* part) {
        std::string layer;
        for (char c : machine) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            layer += letter ? char(c & ~0x20) : digit ? c : '-';
        }
        return layer + "-" + part;
    }
    // The box round the floor and everything on it: least and greatest
    // easting and northing (inline, as the drawing module uses it too).
    void extent(double& minX, double& minY, double& maxX, double& maxY) const {
        minX = minY = 1e300;
        maxX = maxY = -1e300;
        const auto take = [&](const Point3& p) {
            minX = p.x < minX ? p.x : minX;
            minY = p.y < minY ? p.y : minY;
            maxX = p.x > maxX ? p.x : maxX;
            maxY = p.y > maxY ? p.y : maxY;
        };
        for (const Point3& p : floor.points) take(p);
        for (const MachinePlan& machine : machines) {
            for (const Line& line : machine.footprint)
                for (const Point3& p : line.points) take(p);
            for (const Line& line : machine.zones)
                for (const Point3& p : line.points) take(p);
        }
        for (const Line& line : overlaps)
            for (const Point3& p : line.points) take(p);
        for (const Point3& p : rocks) take(p);
        for (const Dimension& d : dimensions) {
            take(d.from);
            take(d.to);
        }
        if (minX > maxX) minX = minY = maxX = maxY = 0;
    }
};

#endif
