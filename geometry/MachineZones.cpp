#include "geometry/MachineZones.h"

#include "geometry/MachineFootprint.h"
#include "geometry/MachineShape.h"
#include "machines/Machine.h"
#include "render/Angles.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

namespace {

// The clipping library works on whole numbers: world units to a millionth,
// as the footprint takes them.
constexpr double Scale = 1e6;
// How closely a grown outline follows its round corners, in world units.
constexpr double ArcTolerance = 5e-3;
// The longest step of an arc drawn as corners, in radians (2 degrees).
constexpr double ArcStep = 2 * Pi / 180;
// How near the farthest a corner must get to count as farthest too, as a
// share of the distance (never less than of one world unit): well above a
// float's last bit, far below anything a planner could see.
constexpr double TieWidth = 1e-5;
// The most lines a hatch is drawn with, whatever its spacing.
constexpr double MostHatchLines = 4000;

ClipperLib::Paths toPaths(const GroundOutlines& outlines) {
    ClipperLib::Paths paths;
    for (const std::vector<Point3>& outline : outlines) {
        ClipperLib::Path path;
        for (const Point3& p : outline)
            path.push_back({ClipperLib::cInt(std::llround(p.x * Scale)),
                            ClipperLib::cInt(std::llround(p.z * Scale))});
        if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
        paths.push_back(std::move(path));
    }
    return paths;
}

// The outer outlines of the tree: a zone's inside is all kept clear.
GroundOutlines fromTree(const ClipperLib::PolyTree& tree) {
    GroundOutlines outlines;
    for (const ClipperLib::PolyNode* outer : tree.Childs) {
        if (outer->Contour.size() < 3) continue;
        std::vector<Point3> outline;
        for (const ClipperLib::IntPoint& p : outer->Contour)
            outline.push_back({double(p.X) / Scale, 0, double(p.Y) / Scale});
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

GroundOutlines clip(ClipperLib::ClipType type, const GroundOutlines& a, const GroundOutlines& b) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(toPaths(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(toPaths(b), ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return fromTree(tree);
}

double across(const Point3& p, const Point3& centre) {
    return std::hypot(p.x - centre.x, p.z - centre.z);
}

// The angle of p about the vertical through `centre`, as a turn about +Y
// from +X measures it (GL's sense: +X turns towards -Z).
double angleAbout(const Point3& p, const Point3& centre) {
    return std::atan2(-(p.z - centre.z), p.x - centre.x);
}

// The machine drawn in its own frame at chosen joint values: the parts'
// poses and the pivots' frames, read from its draw() through the drawing
// record. The machine's parameters, and what its record kept, are put back
// when the reader goes.
class PoseReader {
public:
    PoseReader(Machine& machine, const MachineShape& shape)
        : machine(machine),
          shape(shape),
          saved(machine.parameters),
          savedRecordJoints(machine.drawing.recordJoints),
          savedJointFrames(machine.drawing.jointFrames) {
        own = saved;
        own[0] = own[1] = own[2] = 0;
        for (const PartShape& part : shape.parts) {
            std::set<std::array<long long, 3>> seen;
            std::vector<Point3> unique;
            for (const Point3& c : part.corners)
                if (seen.insert({std::llround(c.x * 1e6), std::llround(c.y * 1e6),
                                 std::llround(c.z * 1e6)})
                        .second)
                    unique.push_back(c);
            corners.push_back(std::move(unique));
        }
    }
    ~PoseReader() {
        machine.parameters = saved;
        machine.drawing.recordJoints = savedRecordJoints;
        machine.drawing.jointFrames = savedJointFrames;
    }
    PoseReader(const PoseReader&) = delete;
    PoseReader& operator=(const PoseReader&) = delete;

    // The parts' poses with these parameters (X, Z and Orientation at 0).
    std::vector<RigidPose> poses(const std::vector<float>& parameters) {
        machine.parameters = parameters;
        machine.drawing.recordJoints = true;
        std::vector<RigidPose> read = readPartPoses(machine, shape);
        machine.drawing.recordJoints = false;
        return read;
    }
    // The pivot frame of the joint named `name` at the last poses() read,
    // or null when the draw marked none.
    const float* frame(const std::string& name) const {
        for (const DrawingRecord::JointFrame& f : machine.drawing.jointFrames)
            if (name == f.joint) return f.modelview;
        return nullptr;
    }

    // The farthest from `centre` across the ground that the parts in `parts`
    // get at these poses.
    double farthest(const std::vector<RigidPose>& at, const std::vector<bool>& parts,
                    const Point3& centre) const {
        double most = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i]) continue;
            for (const Point3& c : corners[i]) {
                const Point3 p = at[i].apply(c);
                most = std::max(most, across(p, centre));
            }
        }
        return most;
    }

    // Every corner of the parts in `parts` that gets within a tie's width of
    // the farthest, `most`, from `centre` at these poses. Corners that tie
    // (the two sides of a bucket) win by the last bit of a float, so a zone
    // takes them all rather than whichever comes out ahead.
    std::vector<Point3> farthestCorners(const std::vector<RigidPose>& at,
                                        const std::vector<bool>& parts, const Point3& centre,
                                        double most) const {
        const double tie = TieWidth * std::max(1.0, most);
        std::vector<Point3> found;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i]) continue;
            for (const Point3& c : corners[i]) {
                const Point3 p = at[i].apply(c);
                if (across(p, centre) >= most - tie) found.push_back(p);
            }
        }
        return found;
    }

    Machine& machine;
    const MachineShape& shape;
    std::vector<float> own;  // the machine's parameters with X, Z and Orientation at 0
    std::vector<std::vector<Point3>> corners;  // each part's corners, once each

private:
    std::vector<float> saved;
    bool savedRecordJoints;
    std::vector<DrawingRecord::JointFrame> savedJointFrames;
};

bool samePose(const RigidPose& a, const RigidPose& b) {
    for (int k = 0; k < 9; ++k)
        if (std::fabs(a.rotation[k] - b.rotation[k]) > 1e-7) return false;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a.offset[k] - b.offset[k]) > 1e-6) return false;
    return true;
}

// Two values of a joint far enough apart to show what it moves, but not a
// whole turn apart.
std::pair<float, float> twoValues(const std::pair<float, float>& range) {
    return {range.first, range.first + std::min(range.second - range.first, 90.0f)};
}

// The turn a pivot frame makes about its own vertical between two readings,
// in radians, when the frame stands upright and stays where it is at both;
// NaN otherwise.
double turnAboutVertical(const float* a, const float* b) {
    auto upright = [](const float* m) {
        const double length = std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]);
        return m[5] > 0 && std::fabs(m[4]) < 1e-4 * length && std::fabs(m[6]) < 1e-4 * length;
    };
    if (!a || !b || !upright(a) || !upright(b)) return NAN;
    const double size = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int k = 12; k < 15; ++k)
        if (std::fabs(a[k] - b[k]) > 1e-4 * std::max(1.0, size)) return NAN;
    double turn = std::atan2(-b[2], b[0]) - std::atan2(-a[2], a[0]);
    while (turn > Pi) turn -= 2 * Pi;
    while (turn < -Pi) turn += 2 * Pi;
    return turn;
}

// The joint values (of `joints`, in `parameters`) that carry `parts`
// farthest from `centre`: a grid over the joints' ranges, then a search
// about the best point of it, its steps halved ten times. Leaves the best
// values in `parameters` and returns the distance.
double farthestOverRanges(PoseReader& reader, std::vector<float>& parameters,
                          const std::vector<std::size_t>& joints, const std::vector<bool>& parts,
                          const Point3& centre) {
    const std::vector<std::pair<float, float>>& ranges = reader.machine.parameterRanges;
    auto value = [&](const std::vector<float>& at) {
        return reader.farthest(reader.poses(at), parts, centre);
    };
    // About 250 grid points in all, 3 to 9 along each joint.
    const std::size_t n = joints.size();
    const int samples =
        n == 0 ? 1 : std::clamp(int(std::floor(std::pow(250.0, 1.0 / double(n)))), 3, 9);
    std::vector<float> best = parameters;
    double most = value(best);
    std::vector<int> index(n, 0);
    for (bool more = n > 0; more;) {
        std::vector<float> at = parameters;
        for (std::size_t k = 0; k < n; ++k) {
            const auto& r = ranges[joints[k]];
            at[joints[k]] = r.first + (r.second - r.first) * float(index[k]) / float(samples - 1);
        }
        const double d = value(at);
        if (d > most) most = d, best = at;
        more = false;
        for (std::size_t k = 0; k < n && !more; ++k) {
            if (++index[k] < samples)
                more = true;
            else
                index[k] = 0;
        }
    }
    std::vector<double> step(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& r = ranges[joints[k]];
        step[k] = (r.second - r.first) / double(samples - 1) / 2;
    }
    for (int halvings = 0; n > 0 && halvings < 10;) {
        bool better = false;
        for (std::size_t k = 0; k < n; ++k)
            for (double sign : {-1.0, 1.0}) {
                const auto& r = ranges[joints[k]];
                std::vector<float> at = best;
                at[joints[k]] = float(std::clamp(double(best[joints[k]]) + sign * step[k],
                                                 double(r.first), double(r.second)));
                const double d = value(at);
                if (d > most + 1e-9) most = d, best = at, better = true;
            }
        if (!better) {
            for (double& s : step) s /= 2;
            ++halvings;
        }
    }
    parameters = best;
    return most;
}

// The angles an arc is swept between: from the farthest corners' angles
// about `centre` (each taken within half a turn of the first) over `sweep`.
std::pair<double, double> arcOver(const std::vector<Point3>& corners, const Point3& centre,
                                  double sweep) {
    const double first = corners.empty() ? 0 : angleAbout(corners.front(), centre);
    double low = first, high = first;
    for (const Point3& p : corners) {
        double a = angleAbout(p, centre);
        while (a - first > Pi) a -= 2 * Pi;
        while (a - first < -Pi) a += 2 * Pi;
        low = std::min(low, a);
        high = std::max(high, a);
    }
    return {std::min(low, low + sweep), std::max(high, high + sweep)};
}

// The ground sector about `centre` of radius `radius` between two angles
// (a whole disc when `full`), as one outline. A disc's corners start at
// `from` too, so that the disc turns with the machine as its parts do.
std::vector<Point3> sector(const Point3& centre, double radius, double from, double to, bool full) {
    std::vector<Point3> outline;
    if (full) to = from + 2 * Pi;
    const int steps = std::max(1, int(std::ceil((to - from) / ArcStep)));
    for (int k = 0; k <= steps; ++k) {
        if (full && k == steps) break;
        const double a = from + (to - from) * k / steps;
        outline.push_back({centre.x + radius * std::cos(a), 0, centre.z - radius * std::sin(a)});
    }
    if (!full) outline.push_back({centre.x, 0, centre.z});
    return outline;
}

}  // namespace

MachineZones MachineZones::of(Machine& machine, const MachineShape& shape) {
    MachineZones zones;
    zones.ranges = machine.parameterRanges;
    PoseReader reader(machine, shape);
    const std::size_t partCount = shape.parts.size();
    const std::size_t count = machine.parameters.size();

    // What each joint moves, and the first whose pivot turns upright.
    std::vector<std::vector<bool>> moves(count, std::vector<bool>(partCount, false));
    std::size_t turn = count;
    double turnPerUnit = 0;  // radians of turn per unit of the joint
    for (std::size_t j = 3; j < count; ++j) {
        const auto [a, b] = twoValues(machine.parameterRanges[j]);
        std::vector<float> at = reader.own;
        at[j] = a;
        const std::vector<RigidPose> first = reader.poses(at);
        const float* firstFrame = reader.frame(machine.parameterNames[j]);
        float firstCopy[16];
        if (firstFrame) std::memcpy(firstCopy, firstFrame, sizeof firstCopy);
        at[j] = b;
        const std::vector<RigidPose> second = reader.poses(at);
        for (std::size_t i = 0; i < partCount; ++i) moves[j][i] = !samePose(first[i], second[i]);
        if (turn < count || b == a) continue;
        const double turned = turnAboutVertical(firstFrame ? firstCopy : nullptr,
                                                reader.frame(machine.parameterNames[j]));
        if (std::isnan(turned) || std::fabs(turned) < 1e-6) continue;
        turn = j;
        turnPerUnit = turned / double(b - a);
        zones.centre = {firstCopy[12], 0, firstCopy[14]};
    }
    zones.turns = turn < count;

    // The parts the reach is of: those the turn carries, or without a turn
    // those any joint moves; the tail is of those the turn alone moves.
    std::vector<bool> reachParts(partCount, false), tailParts(partCount, false);
    for (std::size_t i = 0; i < partCount; ++i) {
        bool others = false;
        for (std::size_t j = 3; j < count; ++j)
            if (j != turn && moves[j][i]) others = true;
        reachParts[i] = zones.turns ? moves[turn][i] : others;
        tailParts[i] = zones.turns && moves[turn][i] && !others;
    }
    std::vector<std::size_t> joints;
    for (std::size_t j = 3; j < count; ++j) {
        if (j == turn) continue;
        for (std::size_t i = 0; i < partCount; ++i)
            if (moves[j][i] && reachParts[i]) {
                joints.push_back(j);
                break;
            }
    }

    // Turned to the start of its range, so the arcs sweep from there.
    std::vector<float> at = reader.own;
    if (zones.turns) at[turn] = machine.parameterRanges[turn].first;
    const std::vector<RigidPose> turned = reader.poses(at);
    zones.tailSwing = zones.turns ? reader.farthest(turned, tailParts, zones.centre) : 0;
    zones.reach = farthestOverRanges(reader, at, joints, reachParts, zones.centre);

    if (zones.turns) {
        const auto& range = machine.parameterRanges[turn];
        const double sweep = turnPerUnit * double(range.second - range.first);
        // The pivots' frames are read as floats: a whole turn to a ten-thousandth.
        zones.fullTurn = std::fabs(sweep) >= 2 * Pi - 1e-4;
        std::tie(zones.tailFrom, zones.tailTo) =
            arcOver(reader.farthestCorners(turned, tailParts, zones.centre, zones.tailSwing),
                    zones.centre, sweep);
        std::tie(zones.reachFrom, zones.reachTo) =
            arcOver(reader.farthestCorners(reader.poses(at), reachParts, zones.centre, zones.reach),
                    zones.centre, sweep);
    } else {
        // The footprint of the parts no joint moves, and that of the parts
        // the joints move at up to 25 poses over their ranges, united.
        std::vector<Point3> still;
        const std::vector<RigidPose> standing = reader.poses(reader.own);
        for (std::size_t i = 0; i < partCount; ++i)
            if (!reachParts[i])
                for (const Point3& c : shape.parts[i].corners)
                    still.push_back(standing[i].apply(c));
        GroundOutlines swept = MachineFootprint::ofTriangles(still).outlines;
        const int samples = joints.empty() ? 1 : joints.size() == 1 ? 25 : 5;
        std::vector<int> index(joints.size(), 0);
        for (bool more = true; more;) {
            std::vector<float> pose = reader.own;
            for (std::size_t k = 0; k < joints.size(); ++k) {
                const auto& r = machine.parameterRanges[joints[k]];
                pose[joints[k]] =
                    r.first + (r.second - r.first) * float(index[k]) / float(samples - 1);
            }
            const std::vector<RigidPose> poses = reader.poses(pose);
            std::vector<Point3> triangles;
            for (std::size_t i = 0; i < partCount; ++i)
                if (reachParts[i])
                    for (const Point3& c : shape.parts[i].corners)
                        triangles.push_back(poses[i].apply(c));
            const GroundOutlines footprint = MachineFootprint::ofTriangles(triangles).outlines;
            swept.insert(swept.end(), footprint.begin(), footprint.end());
            more = false;
            for (std::size_t k = 0; k < joints.size() && !more; ++k) {
                if (++index[k] < samples)
                    more = true;
                else
                    index[k] = 0;
            }
        }
        zones.sweptFootprint = clip(ClipperLib::ctUnion, swept, {});
    }
    return zones;
}

MachineZones::Placed MachineZones::place(const Machine& machine,
                                         const MachineFootprint& footprint) const {
    const double x = machine.parameters[0], z = machine.parameters[1];
    const double heading = double(machine.parameters[2]) * Pi / 180;
    const double c = std::cos(heading), s = std::sin(heading);
    // As the machine's draw() places its model: turned about +Y, then moved.
    auto toWorld = [&](const Point3& p) {
        return Point3{x + p.x * c + p.z * s, 0, z - p.x * s + p.z * c};
    };
    Placed placed;
    placed.centre = toWorld(centre);
    if (!turns) {
        GroundOutlines swept;
        for (const std::vector<Point3>& outline : sweptFootprint) {
            std::vector<Point3> world;
            for (const Point3& p : outline) world.push_back(toWorld(p));
            swept.push_back(std::move(world));
        }
        placed.reach = clip(ClipperLib::ctUnion, swept, footprint.outlines);
        return placed;
    }
    placed.tail =
        clip(ClipperLib::ctUnion,
             {sector(placed.centre, tailSwing, tailFrom + heading, tailTo + heading, fullTurn)},
             footprint.outlines);
    placed.reach =
        clip(ClipperLib::ctUnion,
             {sector(placed.centre, reach, reachFrom + heading, reachTo + heading, fullTurn)},
             footprint.outlines);
    return placed;
}

GroundOutlines MachineZones::grown(const GroundOutlines& outlines, double margin) {
    if (margin <= 0) return outlines;
    ClipperLib::ClipperOffset offset(2, ArcTolerance * Scale);
    offset.AddPaths(toPaths(outlines), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::PolyTree tree;
    offset.Execute(tree, margin * Scale);
    return fromTree(tree);
}

GroundOutlines MachineZones::overlap(const GroundOutlines& a, const GroundOutlines& b) {
    return clip(ClipperLib::ctIntersection, a, b);
}

std::vector<std::pair<Point3, Point3>> MachineZones::hatch(const GroundOutlines& outlines,
                                                           double spacing) {
    std::vector<std::pair<Point3, Point3>> lines;
    const ClipperLib::Paths area = toPaths(outlines);
    if (spacing <= 0 || area.empty()) return lines;
    // Each line keeps x - z the same; lines `spacing` apart differ in it by
    // spacing times the square root of 2. They are counted from x - z = 0,
    // so that the hatch stays put on the ground as the area changes.
    double zLow = HUGE_VAL, zHigh = -HUGE_VAL, low = HUGE_VAL, high = -HUGE_VAL;
    for (const std::vector<Point3>& outline : outlines)
        for (const Point3& p : outline) {
            zLow = std::min(zLow, p.z);
            zHigh = std::max(zHigh, p.z);
            low = std::min(low, p.x - p.z);
            high = std::max(high, p.x - p.z);
        }
    // However far the plan is zoomed in, no more than MostHatchLines.
    const double step = std::max(spacing * std::sqrt(2.0), (high - low) / MostHatchLines);
    ClipperLib::Clipper clipper;
    for (double c = std::ceil(low / step) * step; c <= high; c += step) {
        // Across the whole area, from its lowest z to its highest.
        auto at = [c](double z) {
            return ClipperLib::IntPoint{ClipperLib::cInt(std::llround((z + c) * Scale)),
                                        ClipperLib::cInt(std::llround(z * Scale))};
        };
        clipper.AddPath({at(zLow), at(zHigh)}, ClipperLib::ptSubject, false);
    }
    clipper.AddPaths(area, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    ClipperLib::Paths cut;
    ClipperLib::OpenPathsFromPolyTree(tree, cut);
    for (const ClipperLib::Path& piece : cut)
        for (std::size_t k = 0; k + 1 < piece.size(); ++k)
            lines.push_back({{double(piece[k].X) / Scale, 0, double(piece[k].Y) / Scale},
                             {double(piece[k + 1].X) / Scale, 0, double(piece[k + 1].Y) / Scale}});
    return lines;
}
