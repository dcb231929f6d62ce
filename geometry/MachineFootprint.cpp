#include "geometry/MachineFootprint.h"

#include "geometry/MachineClearance.h"
#include "geometry/MachineShape.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstddef>

namespace {

// The clipping library works on whole numbers: world units are taken to a
// millionth, far finer than anything a machine draws, and well inside its
// range for any site.
constexpr double Scale = 1e6;
// Corners nearer than this to the line through their neighbours are taken
// out of an outline, in world units: the rounding that the union leaves along
// a straight edge made of many triangles.
constexpr double StraightRun = 1e-4;

ClipperLib::IntPoint onGround(const Point3& p) {
    return {ClipperLib::cInt(std::llround(p.x * Scale)),
            ClipperLib::cInt(std::llround(p.z * Scale))};
}

}  // namespace

MachineFootprint MachineFootprint::of(const PosedMachine& machine) {
    std::vector<Point3> corners;
    for (std::size_t part = 0; part < machine.poses.size(); ++part) {
        const std::vector<Point3> triangles = machine.worldCorners(part);
        corners.insert(corners.end(), triangles.begin(), triangles.end());
    }
    return ofTriangles(corners);
}

MachineFootprint MachineFootprint::ofTriangles(const std::vector<Point3>& corners) {
    ClipperLib::Paths triangles;
    triangles.reserve(corners.size() / 3);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        ClipperLib::Path triangle{onGround(corners[i]), onGround(corners[i + 1]),
                                  onGround(corners[i + 2])};
        // A face seen edge on from above covers nothing. Every triangle is
        // turned one way, so that a solid's top and bottom faces, which
        // turn opposite ways seen from above, add up rather than cancel.
        const double area = ClipperLib::Area(triangle);
        if (area == 0) continue;
        if (area < 0) ClipperLib::ReversePath(triangle);
        triangles.push_back(std::move(triangle));
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(triangles, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree united;
    clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

    // The tree's first level holds the outer outlines; below each are its
    // holes (and what lies in them), all inside it, so all left out.
    MachineFootprint footprint;
    for (const ClipperLib::PolyNode* outer : united.Childs) {
        ClipperLib::Path path = outer->Contour;
        ClipperLib::CleanPolygon(path, StraightRun * Scale);
        if (path.size() < 3) continue;
        if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
        std::vector<Point3> outline;
        outline.reserve(path.size());
        for (const ClipperLib::IntPoint& p : path)
            outline.push_back({double(p.X) / Scale, 0, double(p.Y) / Scale});
        footprint.outlines.push_back(std::move(outline));
    }
    return footprint;
}

bool MachineFootprint::holds(double x, double z) const {
    const ClipperLib::IntPoint point = onGround({x, 0, z});
    for (const std::vector<Point3>& outline : outlines) {
        ClipperLib::Path path;
        path.reserve(outline.size());
        for (const Point3& p : outline) path.push_back(onGround(p));
        if (ClipperLib::PointInPolygon(point, path) != 0) return true;
    }
    return false;
}

double MachineFootprint::area() const {
    double sum = 0;
    for (const std::vector<Point3>& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Point3& p = outline[i];
            const Point3& q = outline[(i + 1) % outline.size()];
            sum += p.x * q.z - q.x * p.z;
        }
    return sum / 2;
}
