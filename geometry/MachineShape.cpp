#include "geometry/MachineShape.h"

#include "geometry/MeshLibrary.h"
#include "machines/Machine.h"
#include "render/FeedbackReader.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

// After the GL headers, which it includes: GL_GLEXT_PROTOTYPES must come first.
#include "render/SavedGlState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

Point3 RigidPose::apply(const Point3& p) const {
    const double* r = rotation;
    return {r[0] * p.x + r[3] * p.y + r[6] * p.z + offset[0],
            r[1] * p.x + r[4] * p.y + r[7] * p.z + offset[1],
            r[2] * p.x + r[5] * p.y + r[8] * p.z + offset[2]};
}

namespace {

// A part's modelview split into its rigid motion and the machine's uniform
// scale, which the draw code applies once at the base of every machine.
RigidPose rigidPart(const double (&m)[16]) {
    const double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    for (int column = 1; column < 3; ++column) {
        const double* c = m + 4 * column;
        if (std::fabs(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) - scale) > 1e-6 * scale)
            throw std::logic_error("a machine part is drawn with an unequal scale");
    }
    RigidPose pose;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            pose.rotation[3 * column + row] = m[4 * column + row] / scale;
    for (int row = 0; row < 3; ++row) pose.offset[row] = m[12 + row];
    return pose;
}

// world = pose.apply(local), solved for local.
Point3 toLocal(const RigidPose& pose, const Point3& world) {
    const double d[3] = {world.x - pose.offset[0], world.y - pose.offset[1],
                         world.z - pose.offset[2]};
    const double* r = pose.rotation;
    return {r[0] * d[0] + r[1] * d[1] + r[2] * d[2], r[3] * d[0] + r[4] * d[1] + r[5] * d[2],
            r[6] * d[0] + r[7] * d[1] + r[8] * d[2]};
}

Point3 minus(const Point3& a, const Point3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Point3& a, const Point3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A triangle with an area; a polygon that repeats a point gives some without.
void addTriangle(const Point3* corners, std::vector<Point3>& to) {
    const Point3 n = cross(minus(corners[1], corners[0]), minus(corners[2], corners[0]));
    if (dot(n, n) < 1e-12) return;
    to.insert(to.end(), corners, corners + 3);
}

bool same(const Point3& a, const Point3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Whether the polygon lies in one plane (within the feedback's rounding)
// and is convex, turning one way once round: then every split of it along
// its diagonals covers exactly what GL fills.
bool convexAndFlat(const std::vector<Point3>& polygon) {
    const std::size_t n = polygon.size();
    if (n < 4) return false;
    Point3 normal{0, 0, 0};  // Newell's: twice the area along the plane's normal
    for (std::size_t k = 0; k < n; ++k) {
        const Point3& p = polygon[k];
        const Point3& q = polygon[(k + 1) % n];
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
    }
    const double twiceArea = std::sqrt(dot(normal, normal));
    if (twiceArea < 1e-9) return false;
    const Point3 unit{normal.x / twiceArea, normal.y / twiceArea, normal.z / twiceArea};
    double fanArea = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (std::fabs(dot(minus(polygon[k], polygon[0]), unit)) > 1e-4) return false;
        const Point3 turn = cross(minus(polygon[(k + 1) % n], polygon[k]),
                                  minus(polygon[(k + 2) % n], polygon[(k + 1) % n]));
        if (dot(turn, unit) < -1e-9) return false;
        if (k + 2 < n) {
            const Point3 t =
                cross(minus(polygon[k + 1], polygon[0]), minus(polygon[k + 2], polygon[0]));
            fanArea += std::sqrt(dot(t, t));
        }
    }
    // A fan that folds over itself covers more than the polygon's area.
    return fanArea <= twiceArea * (1 + 1e-6);
}

// Splits the convex polygon whose points `order` names into a triangle
// across its middle and the smaller polygons left at each side of it.
void splitEvenly(const std::vector<Point3>& polygon, const std::vector<std::size_t>& order,
                 std::vector<Point3>& to) {
    const std::size_t n = order.size();
    if (n < 3) return;
    const std::size_t cut[3] = {0, n / 3, 2 * n / 3};
    const Point3 triangle[3] = {polygon[order[cut[0]]], polygon[order[cut[1]]],
                                polygon[order[cut[2]]]};
    addTriangle(triangle, to);
    for (int side = 0; side < 3; ++side) {
        const std::size_t end = side == 2 ? n : cut[side + 1];
        std::vector<std::size_t> rest(order.begin() + long(cut[side]), order.begin() + long(end));
        if (side == 2)
            rest.push_back(order[0]);
        else
            rest.push_back(order[end]);
        splitEvenly(polygon, rest, to);
    }
}

}  // namespace

namespace {

// The triangles (three corners each) in groups that share corners, each
// group's triangles in their order: a corner joins the triangles it is a
// corner of, and corners that meet are the same point to a millionth.
std::vector<std::vector<Point3>> connectedPieces(const std::vector<Point3>& corners) {
    const std::size_t count = corners.size() / 3;
    std::vector<std::size_t> up(count);
    std::iota(up.begin(), up.end(), std::size_t(0));
    auto root = [&up](std::size_t t) {
        while (up[t] != t) t = up[t] = up[up[t]];
        return t;
    };
    std::map<std::array<long long, 3>, std::size_t> firstWith;
    for (std::size_t t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) {
            const Point3& c = corners[3 * t + k];
            const std::array<long long, 3> key{std::llround(c.x * 1e6), std::llround(c.y * 1e6),
                                               std::llround(c.z * 1e6)};
            up[root(t)] = root(firstWith.emplace(key, t).first->second);
        }
    std::map<std::size_t, std::vector<Point3>> groups;
    for (std::size_t t = 0; t < count; ++t) {
        std::vector<Point3>& group = groups[root(t)];
        group.insert(group.end(), corners.begin() + long(3 * t), corners.begin() + long(3 * t + 3));
    }
    std::vector<std::vector<Point3>> pieces;
    for (auto& group : groups) pieces.push_back(std::move(group.second));
    return pieces;
}

// The middle of the box round the corners, along the frame's axes.
Point3 boxCentre(const std::vector<Point3>& corners) {
    Point3 low = corners[0], high = corners[0];
    for (const Point3& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
    return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
}

// The radius of the sphere about `centre` round every corner.
double sphereRadius(const std::vector<Point3>& corners, const Point3& centre) {
    double radius = 0;
    for (const Point3& c : corners) {
        const double dx = c.x - centre.x, dy = c.y - centre.y, dz = c.z - centre.z;
        radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return radius;
}

}  // namespace

MachineShape MachineShape::capture(Machine& machine) {
    const std::vector<float> pose = machine.parameters;
    machine.parameters[0] = machine.parameters[1] = 0;

    // The parts' frames are read in the same drawing as their triangles.
    const FeedbackReader::Drawing drawn = FeedbackReader::read([&machine] {
        machine.drawing.partFrames.clear();
        machine.drawing.readParts = DrawingRecord::Shapes;
        machine.draw();
        machine.drawing.readParts = DrawingRecord::Off;
    });
    const std::vector<DrawingRecord::PartFrame> frames = std::move(machine.drawing.partFrames);
    machine.drawing.partFrames.clear();
    machine.parameters = pose;

    MachineShape shape;
    std::vector<RigidPose> poses;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A part riding with another takes the body of the last part so named.
        std::size_t frame = i;
        if (const char* body = frames[i].body) {
            frame = shape.parts.size();
            for (std::size_t k = 0; k < i; ++k)
                if (!frames[k].body && shape.parts[k].name == body) frame = k;
            if (frame == shape.parts.size())
                throw std::logic_error(std::string("a machine part rides with no part named '") +
                                       body + "'");
        }
        if (frame == i) {
            shape.bodies.emplace_back();
            shape.bodies.back().frame = i;
        }
        const std::size_t body = frame == i ? shape.bodies.size() - 1 : shape.parts[frame].body;
        shape.parts.push_back(PartShape{frames[i].name, body, {}});
        poses.push_back(rigidPart(frames[i].modelview));
    }
    // Each polygon as the fan GL fills, in its part's body's frame (the
    // parts' frames were read in the reading's turned frame); what is drawn
    // before the first part is named belongs to none.
    std::vector<int> owner;  // the part of each triangle
    std::vector<Point3> local;
    for (const FeedbackReader::Primitive& polygon : drawn.polygons) {
        if (polygon.part < 0) continue;
        if (std::size_t(polygon.part) >= frames.size())
            throw std::runtime_error("GL feedback names a part the machine did not name");
        const RigidPose& body =
            poses[shape.bodies[shape.parts[std::size_t(polygon.part)].body].frame];
        for (std::size_t k = 1; k + 1 < polygon.corners.size(); ++k) {
            owner.push_back(polygon.part);
            for (const std::size_t c : {std::size_t(0), k, k + 1})
                local.push_back(toLocal(body, polygon.corners[c]));
        }
    }
    // GL hands a polygon over as the fan it fills, (p1 p2 p0), (p2 p3 p0),
    // ...: each fan is put together again, and split anew where that gives
    // the same surface in triangles the collision trees bound more tightly.
    for (std::size_t t = 0; t < owner.size();) {
        std::vector<Point3> polygon{local[3 * t + 2], local[3 * t], local[3 * t + 1]};
        std::size_t next = t + 1;
        while (next < owner.size() && owner[next] == owner[t] &&
               same(local[3 * next + 2], polygon[0]) && same(local[3 * next], polygon.back()))
            polygon.push_back(local[3 * next++ + 1]);
        std::vector<Point3>& corners = shape.parts[std::size_t(owner[t])].corners;
        if (convexAndFlat(polygon)) {
            std::vector<std::size_t> order(polygon.size());
            for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
            splitEvenly(polygon, order, corners);
        } else {
            for (std::size_t k = t; k < next; ++k) addTriangle(&local[3 * k], corners);
        }
        t = next;
    }

    for (BodyShape& body : shape.bodies) {
        std::vector<Point3> corners;
        for (std::size_t i = 0; i < shape.parts.size(); ++i) {
            const PartShape& part = shape.parts[i];
            if (&shape.bodies[part.body] != &body) continue;
            corners.insert(corners.end(), part.corners.begin(), part.corners.end());
            body.owners.insert(body.owners.end(), part.corners.size() / 3, i);
        }
        if (corners.empty()) continue;  // parts named with nothing drawn after them
        Point3 low = corners[0], high = corners[0];
        for (const Point3& c : corners) {
            low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
            high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
        }
        body.centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        body.halfSize = {(high.x - low.x) / 2, (high.y - low.y) / 2, (high.z - low.z) / 2};
        body.radius = sphereRadius(corners, body.centre);
        body.mesh = meshLibrary().build(corners);
    }
    for (std::size_t i = 0; i < shape.parts.size(); ++i)
        for (const std::vector<Point3>& corners : connectedPieces(shape.parts[i].corners)) {
            PieceShape piece;
            piece.part = i;
            piece.centre = boxCentre(corners);
            piece.radius = sphereRadius(corners, piece.centre);
            piece.mesh = meshLibrary().buildPiece(corners);
            shape.pieces.push_back(std::move(piece));
        }
    return shape;
}

std::vector<RigidPose> readPartPoses(Machine& machine, const MachineShape& shape) {
    std::vector<DrawingRecord::PartFrame> frames;
    {
        const SavedGlState state;
        // A framebuffer with nothing attached: GL refuses every primitive
        // before it transforms a single vertex, but keeps the matrices.
        GLint drawn = 0, read = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        GLuint nowhere = 0;
        glGenFramebuffers(1, &nowhere);
        glBindFramebuffer(GL_FRAMEBUFFER, nowhere);
        glLoadIdentity();
        machine.drawing.partFrames.clear();
        machine.drawing.readParts = DrawingRecord::Frames;
        machine.draw();
        machine.drawing.readParts = DrawingRecord::Off;
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawn));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
        glDeleteFramebuffers(1, &nowhere);
        frames.swap(machine.drawing.partFrames);
    }
    // The refused primitives leave errors that say only that.
    while (glGetError() != GL_NO_ERROR) {
    }

    if (frames.size() != shape.parts.size())
        throw std::logic_error("machine '" + machine.name + "' no longer draws its parts");
    std::vector<RigidPose> poses;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (shape.parts[i].name != frames[i].name)
            throw std::logic_error("machine '" + machine.name + "' no longer draws its part '" +
                                   shape.parts[i].name + "'");
        poses.push_back(rigidPart(frames[shape.bodies[shape.parts[i].body].frame].modelview));
    }
    return poses;
}
