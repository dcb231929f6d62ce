#include "clearance/MachineShape.h"

#include "clearance/PartMesh.h"
#include "machines/Machine.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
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

// The GL state a reading pass changes, put back afterwards.
class ReadingState {
public:
    ReadingState() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~ReadingState() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
};

// A rotation by 0.7 radians about the axis (1, 2, 3) / sqrt(14), so that no
// face of a machine is seen edge on along any of its axes.
struct ObliqueTurn {
    double m[16];
    ObliqueTurn() {
        const double n = std::sqrt(14.0), x = 1 / n, y = 2 / n, z = 3 / n;
        const double c = std::cos(0.7), s = std::sin(0.7), t = 1 - c;
        const double r[16] = {t * x * x + c,
                              t * x * y + s * z,
                              t * x * z - s * y,
                              0,
                              t * x * y - s * z,
                              t * y * y + c,
                              t * y * z + s * x,
                              0,
                              t * x * z + s * y,
                              t * y * z - s * x,
                              t * z * z + c,
                              0,
                              0,
                              0,
                              0,
                              1};
        std::copy(r, r + 16, m);
    }
};
const ObliqueTurn ObliqueMatrix;
const double (&Oblique)[16] = ObliqueMatrix.m;

constexpr double Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// (x, y, z) to (z, x, y).
constexpr double ZOnX[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};

struct Matrix {
    double m[16];
};

Matrix multiply(const double (&a)[16], const double (&b)[16]) {
    Matrix p{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) p.m[4 * column + row] += a[4 * k + row] * b[4 * column + k];
    return p;
}

struct FeedbackTriangle {
    int part;
    float window[3][2];  // the window x and y of each corner
};

// Draws the machine once in feedback mode under a projection that puts world
// x and y onto window x and y unchanged (a viewport centred on the window's
// origin, half as wide as the box the projection maps onto it), after
// `axes`, and returns its triangles in order, each with the part it belongs to.
std::vector<FeedbackTriangle> feedbackTriangles(Machine& machine, const Matrix& axes) {
    GLint most[2];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
    const int half = std::min(most[0], most[1]) / 2;
    glViewport(-half, -half, 2 * half, 2 * half);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -half, half);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(axes.m);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    std::vector<GLfloat> buffer(1 << 16);
    GLint used = -1;
    while (used < 0) {
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        machine.partFrames.parts.clear();
        machine.partFrames.reading = PartFrames::Shapes;
        machine.draw();
        machine.partFrames.reading = PartFrames::Off;
        used = glRenderMode(GL_RENDER);
        if (used < 0) buffer.resize(buffer.size() * 4);
    }

    std::vector<FeedbackTriangle> triangles;
    int part = -1;
    for (GLint i = 0; i < used;) {
        const GLenum token = GLenum(buffer[i++]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            part = int(buffer[i++]);
        } else if (token == GL_POLYGON_TOKEN) {
            const int count = int(buffer[i++]);
            const GLfloat* v = &buffer[i];
            i += 3 * count;
            if (part < 0) continue;  // drawn before any part is named
            for (int k = 1; k + 1 < count; ++k) {
                FeedbackTriangle t{
                    part, {{v[0], v[1]}, {v[3 * k], v[3 * k + 1]}, {v[3 * k + 3], v[3 * k + 4]}}};
                triangles.push_back(t);
            }
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 6;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                   token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            i += 3;
        } else {
            throw std::runtime_error("GL feedback gave an unknown token");
        }
    }
    return triangles;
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

}  // namespace

MachineShape MachineShape::capture(Machine& machine) {
    const std::vector<float> pose = machine.parameters;
    machine.parameters[0] = machine.parameters[1] = 0;

    std::vector<FeedbackTriangle> plain, turned;
    std::vector<PartFrames::Part> frames;
    {
        ReadingState state;
        // The first pass gives x and y, the second, with the axes turned so
        // that z lands on window x and x on window y, gives z: the window's
        // depth is far coarser than its x and y. Both look at the machine
        // turned by an odd rotation, since GL gives back nothing of a face it
        // sees edge on, as it would the machines' upright faces from the
        // front and from above.
        turned = feedbackTriangles(machine, multiply(ZOnX, Oblique));
        plain = feedbackTriangles(machine, multiply(Identity, Oblique));
        frames = machine.partFrames.parts;
        machine.partFrames.parts.clear();
    }
    machine.parameters = pose;

    if (plain.size() != turned.size())
        throw std::runtime_error("GL feedback gave two different streams for one machine");
    MachineShape shape;
    std::vector<RigidPose> poses;
    for (const PartFrames::Part& frame : frames) {
        shape.parts.push_back(PartShape{frame.name, {}, {0, 0, 0}, {0, 0, 0}, 0, nullptr});
        poses.push_back(rigidPart(frame.modelview));
    }
    std::vector<Point3> local(3 * plain.size());
    for (std::size_t t = 0; t < plain.size(); ++t) {
        const FeedbackTriangle& a = plain[t];
        const FeedbackTriangle& b = turned[t];
        if (a.part != b.part)
            throw std::runtime_error("GL feedback gave two different streams for one machine");
        for (int k = 0; k < 3; ++k) {
            if (std::fabs(a.window[k][0] - b.window[k][1]) > 1e-3f)
                throw std::runtime_error("GL feedback gave two different streams for one machine");
            // The parts' frames were read under the same turn.
            local[3 * t + k] =
                toLocal(poses[a.part], {a.window[k][0], a.window[k][1], b.window[k][0]});
        }
    }

    for (std::size_t t = 0; t < plain.size(); ++t)
        addTriangle(&local[3 * t], shape.parts[plain[t].part].corners);

    // Parts without a triangle (a name with nothing after it) have no shape.
    shape.parts.erase(std::remove_if(shape.parts.begin(), shape.parts.end(),
                                     [](const PartShape& p) { return p.corners.empty(); }),
                      shape.parts.end());
    for (PartShape& part : shape.parts) {
        Point3 low = part.corners[0], high = part.corners[0];
        for (const Point3& c : part.corners) {
            low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
            high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
        }
        part.centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        part.halfSize = {(high.x - low.x) / 2, (high.y - low.y) / 2, (high.z - low.z) / 2};
        for (const Point3& c : part.corners) {
            const double dx = c.x - part.centre.x, dy = c.y - part.centre.y,
                         dz = c.z - part.centre.z;
            part.radius = std::max(part.radius, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        part.mesh = buildPartMesh(part.corners);
    }
    return shape;
}

std::vector<RigidPose> readPartPoses(Machine& machine, const MachineShape& shape) {
    std::vector<PartFrames::Part> frames;
    {
        ReadingState state;
        GLfloat buffer[4];
        glFeedbackBuffer(4, GL_2D, buffer);
        glRenderMode(GL_FEEDBACK);
        glLoadIdentity();
        machine.partFrames.parts.clear();
        machine.partFrames.reading = PartFrames::Frames;
        machine.draw();
        machine.partFrames.reading = PartFrames::Off;
        glRenderMode(GL_RENDER);
        frames.swap(machine.partFrames.parts);
    }
    // A context with no surface refuses every primitive; the error says only that.
    while (glGetError() != GL_NO_ERROR) {
    }

    std::vector<RigidPose> poses;
    std::size_t next = 0;
    for (const PartShape& part : shape.parts) {
        while (next < frames.size() && part.name != frames[next].name) ++next;
        if (next == frames.size())
            throw std::logic_error("machine '" + machine.name + "' no longer draws its part '" +
                                   part.name + "'");
        poses.push_back(rigidPart(frames[next++].modelview));
    }
    return poses;
}
