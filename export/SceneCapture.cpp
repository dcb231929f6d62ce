#include "export/SceneCapture.h"

#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "render/FeedbackReader.h"
#include "render/ViewProjection.h"
#include "scene/SceneWalk.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

using Matrix = TransformChain::Matrix;

// The inverse of a rotation, scale and translation (a similarity), applied.
Point3 inFrame(const Matrix& world, const Point3& p) {
    const double scale2 = world[0] * world[0] + world[1] * world[1] + world[2] * world[2];
    const double d[3] = {p.x - world[12], p.y - world[13], p.z - world[14]};
    double local[3];
    for (int column = 0; column < 3; ++column) {
        const double* c = &world[std::size_t(4 * column)];
        local[column] = (c[0] * d[0] + c[1] * d[1] + c[2] * d[2]) / scale2;
    }
    return {local[0], local[1], local[2]};
}

void toFrame(const Matrix& world, const Point3& p, float* local) {
    const Point3 q = inFrame(world, p);
    local[0] = float(q.x);
    local[1] = float(q.y);
    local[2] = float(q.z);
}

// A rotation's unit quaternion (x, y, z, w) from the columns of `m`, which
// are of length `scale`.
void quaternionOf(const Matrix& m, double scale, double (&q)[4]) {
    auto r = [&](int row, int column) { return m[std::size_t(4 * column + row)] / scale; };
    const double trace = r(0, 0) + r(1, 1) + r(2, 2);
    if (trace > 0) {
        const double s = 2 * std::sqrt(trace + 1);
        q[3] = s / 4;
        q[0] = (r(2, 1) - r(1, 2)) / s;
        q[1] = (r(0, 2) - r(2, 0)) / s;
        q[2] = (r(1, 0) - r(0, 1)) / s;
    } else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2)) {
        const double s = 2 * std::sqrt(1 + r(0, 0) - r(1, 1) - r(2, 2));
        q[3] = (r(2, 1) - r(1, 2)) / s;
        q[0] = s / 4;
        q[1] = (r(0, 1) + r(1, 0)) / s;
        q[2] = (r(0, 2) + r(2, 0)) / s;
    } else if (r(1, 1) > r(2, 2)) {
        const double s = 2 * std::sqrt(1 + r(1, 1) - r(0, 0) - r(2, 2));
        q[3] = (r(0, 2) - r(2, 0)) / s;
        q[0] = (r(0, 1) + r(1, 0)) / s;
        q[1] = s / 4;
        q[2] = (r(1, 2) + r(2, 1)) / s;
    } else {
        const double s = 2 * std::sqrt(1 + r(2, 2) - r(0, 0) - r(1, 1));
        q[3] = (r(1, 0) - r(0, 1)) / s;
        q[0] = (r(0, 2) + r(2, 0)) / s;
        q[1] = (r(1, 2) + r(2, 1)) / s;
        q[2] = s / 4;
    }
    const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& v : q) v /= n;
    if (q[3] < 0)
        for (double& v : q) v = -v;
}

// A node's translation, rotation and scale from a level's matrix: the
// drawing scales the same along every axis, so the matrix is a similarity.
void setTransform(SceneModel::Node& node, const Matrix& m) {
    const double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    for (double& s : node.scale) s = std::fabs(scale - 1) < 1e-12 ? 1 : scale;
    quaternionOf(m, scale, node.rotation);
    for (int k = 0; k < 3; ++k) node.translation[k] = m[std::size_t(12 + k)];
}

// How near a frame's origin a line's end must be drawn to count as drawn
// there, in world units: far above the reading's error.
constexpr double AtFrame = 1e-3;

// A line the drawing stretches between two of its frames, as the crane's
// cable hangs from the boom's tip down to the hook block: a node of its own
// under the level it is drawn in, holding a line of unit length up +Y that
// the node moves, turns and scales along Y onto the drawn ends. Each end
// follows the frame it is drawn at, the nearest up the chain that carries
// the line whose origin is there, so that the animation stretches the line
// as the drawing does (the cable's Drop); an end at no frame's origin stays
// where it is in the level.
struct StretchedLine {
    int node = -1;
    std::size_t level = 0;
    int steps[2] = {-1, -1};  // the step whose frame each end is at, -1: none
    Point3 ends[2];           // as drawn at the capture's pose, in the level's frame

    // The ends in the level's frame, the chain at any pose.
    std::array<Point3, 2> endsIn(const TransformChain& chain) const {
        std::array<Point3, 2> at{ends[0], ends[1]};
        for (int k = 0; k < 2; ++k) {
            if (steps[k] < 0) continue;
            const Matrix& frame = chain.steps[std::size_t(steps[k])].world;
            at[std::size_t(k)] =
                inFrame(chain.levels[level].world, {frame[12], frame[13], frame[14]});
        }
        return at;
    }
};

// The last step, of the level or of those that carry it, whose frame's
// origin is at `world`; -1 when there is none.
int frameAt(const TransformChain& chain, std::size_t level, const Point3& world) {
    std::vector<bool> carries(chain.levels.size(), false);
    for (int l = int(level); l >= 0; l = chain.levels[std::size_t(l)].parent)
        carries[std::size_t(l)] = true;
    for (std::size_t s = chain.steps.size(); s-- > 0;) {
        const TransformChain::Step& step = chain.steps[s];
        if (step.level < 0 || !carries[std::size_t(step.level)]) continue;
        if (std::hypot(step.world[12] - world.x, step.world[13] - world.y,
                       step.world[14] - world.z) < AtFrame)
            return int(s);
    }
    return -1;
}

// The transform that takes a line of unit length up +Y from the origin to
// the line from `a` to `b`: moved to a, turned the shortest way from +Y onto
// the line, scaled along Y by its length.
void setStretch(SceneModel::Node& node, const Point3& a, const Point3& b) {
    node.translation[0] = a.x;
    node.translation[1] = a.y;
    node.translation[2] = a.z;
    const double length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    double q[4] = {0, 0, 0, 1};
    if (length > 0) {
        const double u[3] = {(b.x - a.x) / length, (b.y - a.y) / length, (b.z - a.z) / length};
        if (u[1] < -1 + 1e-12) {
            q[0] = 1, q[3] = 0;  // straight down: half a turn about X
        } else {
            // About +Y x u, by the angle between them: (Y x u, 1 + Y . u), made unit.
            const double n = std::sqrt(u[2] * u[2] + u[0] * u[0] + (1 + u[1]) * (1 + u[1]));
            q[0] = u[2] / n, q[2] = -u[0] / n, q[3] = (1 + u[1]) / n;
        }
    }
    std::copy(q, q + 4, node.rotation);
    node.scale[0] = node.scale[2] = 1;
    node.scale[1] = length;
}

// The primitive of `mesh` with the colour's material, of lines or of
// triangles, added when new.
SceneModel::Primitive& primitiveOf(SceneModel& model, SceneModel::Mesh& mesh,
                                   const float (&colour)[3], bool lines) {
    const int material = model.materialOf(colour);
    for (SceneModel::Primitive& q : mesh.primitives)
        if (q.material == material && q.lines == lines) return q;
    mesh.primitives.push_back({material, lines, {}, {}});
    return mesh.primitives.back();
}

// Adds what was drawn to `mesh` by colour, each corner through `corner` into
// the mesh node's frame: a polygon as the fan of triangles GL fills, each
// with its unit normal there (one with no area, of which GL fills nothing,
// left out), a line as its two ends.
template <class Corner>
void addDrawn(SceneModel& model, SceneModel::Mesh& mesh, const FeedbackReader::Primitive& drawn,
              bool line, Corner corner) {
    std::vector<std::array<float, 3>> p(drawn.corners.size());
    for (std::size_t k = 0; k < p.size(); ++k)
        corner(FeedbackReader::unturned(drawn.corners[k]), p[k].data());
    if (line) {
        SceneModel::Primitive& lines = primitiveOf(model, mesh, drawn.colour, true);
        for (const auto& end : p)
            lines.positions.insert(lines.positions.end(), end.begin(), end.end());
        return;
    }
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        const std::array<float, 3>* t[3] = {&p[0], &p[k], &p[k + 1]};
        double a[3], b[3];
        for (int c = 0; c < 3; ++c) {
            a[c] = double((*t[1])[std::size_t(c)]) - (*t[0])[std::size_t(c)];
            b[c] = double((*t[2])[std::size_t(c)]) - (*t[0])[std::size_t(c)];
        }
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                             a[0] * b[1] - a[1] * b[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 1e-10)) continue;
        SceneModel::Primitive& triangles = primitiveOf(model, mesh, drawn.colour, false);
        for (const std::array<float, 3>* corner : t) {
            triangles.positions.insert(triangles.positions.end(), corner->begin(), corner->end());
            for (int c = 0; c < 3; ++c) triangles.normals.push_back(float(n[c] / length));
        }
    }
}

// Adds every polygon and line of the drawing to `mesh`.
template <class Corner>
void addDrawing(SceneModel& model, SceneModel::Mesh& mesh, const FeedbackReader::Drawing& drawing,
                Corner corner) {
    for (const FeedbackReader::Primitive& polygon : drawing.polygons)
        addDrawn(model, mesh, polygon, false, corner);
    for (const FeedbackReader::Primitive& line : drawing.lines)
        addDrawn(model, mesh, line, true, corner);
}

void worldCorner(const Point3& p, float* to) {
    to[0] = float(p.x);
    to[1] = float(p.y);
    to[2] = float(p.z);
}

// Draws the machine with its chain and parts recorded, through `draw`'s
// reading, and puts its recording switches back afterwards.
class ChainReading {
public:
    explicit ChainReading(Machine& machine)
        : machine(machine),
          chain(machine.drawing.recordChain),
          parts(machine.drawing.readParts),
          frames(machine.drawing.partFrames) {
        machine.drawing.recordChain = true;
    }
    ~ChainReading() {
        machine.drawing.recordChain = chain;
        machine.drawing.readParts = parts;
        machine.drawing.partFrames = frames;
    }

private:
    Machine& machine;
    bool chain;
    DrawingRecord::PartReading parts;
    std::vector<DrawingRecord::PartFrame> frames;
};

// The machine's chain at its current pose, drawn with nothing reaching the
// picture: feedback into a buffer too small to hold anything.
TransformChain chainNow(Machine& machine) {
    const ChainReading reading(machine);
    GLfloat none[4];
    glFeedbackBuffer(4, GL_3D, none);
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    machine.draw();
    glPopMatrix();
    glRenderMode(GL_RENDER);
    return machine.drawing.chain;
}

// The nodes of one machine: its levels, then where they sit in the model,
// and its lines' nodes.
struct MachineNodes {
    Machine* machine;
    std::vector<int> nodes;  // by level
    std::vector<StretchedLine> lines;
};

void addMachine(SceneModel& model, Machine& machine, MachineNodes& placed) {
    FeedbackReader::Drawing drawn;
    TransformChain chain;
    {
        const ChainReading reading(machine);
        drawn = FeedbackReader::read([&machine] {
            machine.drawing.partFrames.clear();
            machine.drawing.readParts = DrawingRecord::Shapes;
            machine.draw();
            machine.drawing.readParts = DrawingRecord::Off;
        });
        chain = machine.drawing.chain;
    }
    placed.machine = &machine;
    if (chain.levels.empty()) {
        // A machine drawn without levels is one node in the world's frame.
        SceneModel::Node node;
        node.name = machine.name;
        SceneModel::Mesh mesh{machine.name, {}};
        addDrawing(model, mesh, drawn, worldCorner);
        node.mesh = int(model.meshes.size());
        model.meshes.push_back(std::move(mesh));
        placed.nodes.push_back(int(model.nodes.size()));
        model.nodes.push_back(std::move(node));
        return;
    }
    const int first = int(model.nodes.size());
    std::vector<SceneModel::Mesh> meshes(chain.levels.size());
    for (std::size_t l = 0; l < chain.levels.size(); ++l) {
        const TransformChain::Level& level = chain.levels[l];
        SceneModel::Node node;
        node.name = level.parent < 0 ? machine.name : machine.name + "/" + level.name;
        node.parent = level.parent < 0 ? -1 : first + level.parent;
        setTransform(node, level.local);
        for (const TransformChain::Step& step : chain.steps) {
            if (step.level != int(l)) continue;
            for (const char* driver : step.drivers)
                if (driver && std::find(node.parameters.begin(), node.parameters.end(), driver) ==
                                  node.parameters.end())
                    node.parameters.push_back(driver);
        }
        meshes[l].name = node.name;
        placed.nodes.push_back(int(model.nodes.size()));
        model.nodes.push_back(std::move(node));
    }
    // Each polygon goes to the level it is drawn in, in that level's frame;
    // what is drawn outside every level, to the machine's. Each line is a
    // node of its own under its level (every line a machine draws is a
    // cable: the crane's is the only one).
    auto levelOf = [&chain](const FeedbackReader::Primitive& p) {
        return p.level >= 0 && std::size_t(p.level) < chain.levels.size() ? std::size_t(p.level)
                                                                          : std::size_t(0);
    };
    for (const FeedbackReader::Primitive& p : drawn.polygons) {
        const Matrix& world = chain.levels[levelOf(p)].world;
        addDrawn(model, meshes[levelOf(p)], p, false,
                 [&world](const Point3& c, float* to) { toFrame(world, c, to); });
    }
    for (std::size_t l = 0; l < meshes.size(); ++l) {
        if (meshes[l].primitives.empty()) continue;
        model.nodes[std::size_t(first) + l].mesh = int(model.meshes.size());
        model.meshes.push_back(std::move(meshes[l]));
    }
    for (const FeedbackReader::Primitive& p : drawn.lines) {
        StretchedLine line;
        line.level = levelOf(p);
        const Matrix& world = chain.levels[line.level].world;
        for (std::size_t k = 0; k < 2; ++k) {
            const Point3 end = FeedbackReader::unturned(p.corners[k]);
            line.steps[k] = frameAt(chain, line.level, end);
            line.ends[k] = inFrame(world, end);
        }
        SceneModel::Node node;
        const std::string& level = model.nodes[std::size_t(first) + line.level].name;
        const std::size_t count = placed.lines.size() + 1;
        node.name = level + "/cable" + (count > 1 ? " " + std::to_string(count) : "");
        node.parent = first + int(line.level);
        setStretch(node, line.ends[0], line.ends[1]);
        SceneModel::Mesh mesh{node.name, {}};
        SceneModel::Primitive& unit = primitiveOf(model, mesh, p.colour, true);
        unit.positions = {0, 0, 0, 0, 1, 0};
        node.mesh = int(model.meshes.size());
        model.meshes.push_back(std::move(mesh));
        line.node = int(model.nodes.size());
        model.nodes.push_back(std::move(node));
        placed.lines.push_back(line);
    }
}

// The camera of the view as a node: the inverse of the view's modelview,
// which the view keeps rigid, and the perspective of its projection.
void addCamera(SceneModel& model, const ViewProjection& view) {
    const double* m = view.modelview;
    const double* p = view.projection;
    SceneModel::Camera camera;
    camera.yfov = 2 * std::atan(1 / p[5]);
    camera.aspect = p[5] / p[0];
    camera.znear = p[14] / (p[10] - 1);
    camera.zfar = p[14] / (p[10] + 1);
    Matrix inverse{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse[std::size_t(4 * c + r)] = m[4 * r + c];
    for (int r = 0; r < 3; ++r)
        inverse[std::size_t(12 + r)] =
            -(inverse[std::size_t(r)] * m[12] + inverse[std::size_t(4 + r)] * m[13] +
              inverse[std::size_t(8 + r)] * m[14]);
    inverse[15] = 1;
    SceneModel::Node node;
    node.name = "View";
    setTransform(node, inverse);
    for (double& s : node.scale) s = 1;
    node.camera = int(model.cameras.size());
    model.cameras.push_back(camera);
    model.nodes.push_back(std::move(node));
}

// The times the motion is sampled at: every keyframe's, and between them
// enough that the file's linear steps stay near the program's motion.
std::vector<double> sampleTimes(const KeyframeTrack& track,
                                const std::vector<MachineNodes>& machines) {
    std::vector<double> times{track.keyframes.front().seconds};
    std::vector<Machine*> posed;
    for (const MachineNodes& m : machines) posed.push_back(m.machine);
    auto rotations = [&](double t) {
        track.pose(t, posed);
        std::vector<std::array<double, 4>> all;
        for (Machine* machine : posed) {
            const TransformChain chain = chainNow(*machine);
            for (const TransformChain::Level& level : chain.levels) {
                SceneModel::Node node;
                setTransform(node, level.local);
                all.push_back(
                    {node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]});
            }
        }
        return all;
    };
    for (std::size_t k = 0; k + 1 < track.keyframes.size(); ++k) {
        const double from = track.keyframes[k].seconds, to = track.keyframes[k + 1].seconds;
        int pieces = 1;
        if (track.keyframes[k].ease == Easing::Smooth) {
            pieces = std::max(SceneCapture::SmoothSamples,
                              int(std::ceil((to - from) * SceneCapture::SamplesPerSecond)));
        } else {
            // A linear segment turns each joint steadily: split only where a
            // node turns further than a viewer's shortest way would follow.
            const auto a = rotations(from), b = rotations(to);
            double largest = 0;
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
                double dot = 0;
                for (int c = 0; c < 4; ++c) dot += a[i][std::size_t(c)] * b[i][std::size_t(c)];
                largest = std::max(largest, 2 * std::acos(std::min(1.0, std::fabs(dot))));
            }
            // The turn may exceed a half turn, which the quaternions cannot
            // tell: a linear segment is split by its parameters' own change.
            double turned = 0;
            for (const MachineNodes& m : machines)
                for (std::size_t p = 0; p < m.machine->parameterNames.size(); ++p) {
                    const bool angle =
                        p == 2 || (p < m.machine->parameterMeanings.size() &&
                                   m.machine->parameterMeanings[p].unit == "degrees");
                    if (!angle) continue;
                    const std::string& name = m.machine->name;
                    const std::string& label = m.machine->parameterNames[p];
                    const float* x = track.valueIn(k, name, label);
                    const float* y = track.valueIn(k + 1, name, label);
                    if (x && y) turned = std::max(turned, double(std::fabs(*y - *x)));
                }
            const double degrees = std::max(largest * 180 / M_PI, turned);
            pieces = std::max(1, int(std::ceil(degrees / SceneCapture::LargestTurn)));
        }
        for (int i = 1; i <= pieces; ++i) times.push_back(from + (to - from) * i / pieces);
    }
    return times;
}

void addAnimation(SceneModel& model, const KeyframeTrack& track,
                  const std::vector<MachineNodes>& machines) {
    const std::vector<double> times = sampleTimes(track, machines);
    std::vector<std::vector<float>> translations(model.nodes.size()), rotations(model.nodes.size()),
        scales(model.nodes.size());
    // A node's transform at one sample.
    auto sample = [&](int index, const SceneModel::Node& node) {
        std::vector<float>& r = rotations[std::size_t(index)];
        // Each sample on the side of the last, so that a viewer goes the
        // short way between them.
        double sign = 1;
        if (!r.empty()) {
            const float* last = &r[r.size() - 4];
            double dot = 0;
            for (int c = 0; c < 4; ++c) dot += last[c] * node.rotation[c];
            if (dot < 0) sign = -1;
        }
        for (int c = 0; c < 4; ++c) r.push_back(float(sign * node.rotation[c]));
        std::vector<float>& p = translations[std::size_t(index)];
        p.insert(p.end(), node.translation, node.translation + 3);
        std::vector<float>& s = scales[std::size_t(index)];
        s.insert(s.end(), node.scale, node.scale + 3);
    };
    std::vector<Machine*> posed;
    for (const MachineNodes& m : machines) posed.push_back(m.machine);
    for (const double t : times) {
        track.pose(t, posed);
        model.animation.times.push_back(float(t));
        for (const MachineNodes& m : machines) {
            const TransformChain chain = chainNow(*m.machine);
            if (chain.levels.size() != m.nodes.size() &&
                !(chain.levels.empty() && m.nodes.size() == 1))
                throw std::logic_error("a machine draws other levels at another pose");
            for (std::size_t l = 0; l < chain.levels.size(); ++l) {
                SceneModel::Node node;
                setTransform(node, chain.levels[l].local);
                sample(m.nodes[l], node);
            }
            for (const StretchedLine& line : m.lines) {
                for (const int step : line.steps)
                    if (step >= 0 && std::size_t(step) >= chain.steps.size())
                        throw std::logic_error("a machine draws other steps at another pose");
                const std::array<Point3, 2> ends = line.endsIn(chain);
                SceneModel::Node node;
                setStretch(node, ends[0], ends[1]);
                sample(line.node, node);
            }
        }
    }
    auto moves = [](const std::vector<float>& values, std::size_t width) {
        for (std::size_t i = width; i < values.size(); ++i)
            if (std::fabs(values[i] - values[i % width]) > 1e-6f) return true;
        return false;
    };
    using Channel = SceneModel::Channel;
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
        if (moves(translations[n], 3))
            model.animation.channels.push_back({int(n), Channel::Translation, translations[n]});
        if (moves(rotations[n], 4))
            model.animation.channels.push_back({int(n), Channel::Rotation, rotations[n]});
        if (moves(scales[n], 3))
            model.animation.channels.push_back({int(n), Channel::Scale, scales[n]});
    }
    if (model.animation.channels.empty()) model.animation.times.clear();
}

}  // namespace

SceneModel SceneCapture::capture(const std::vector<Rock>& rocks,
                                 const std::vector<Machine*>& machines, const ViewProjection& view,
                                 const KeyframeTrack* track, const std::string& generator,
                                 double metres) {
    SceneModel model;
    model.generator = generator;

    SceneVisitor drawing;
    SceneModel::Mesh floor{"Floor", {}};
    addDrawing(model, floor, FeedbackReader::read([&drawing] { drawing.floor(); }), worldCorner);
    SceneModel::Node floorNode;
    floorNode.name = "Floor";
    floorNode.mesh = 0;
    model.meshes.push_back(std::move(floor));
    model.nodes.push_back(std::move(floorNode));

    // Every rock is the same cube moved to its place: one mesh, read once
    // at the origin, shared by a node a rock.
    if (!rocks.empty()) {
        SceneModel::Mesh rock{"Rock", {}};
        addDrawing(model, rock,
                   FeedbackReader::read([&drawing] { drawing.rock(Rock(0, 0, 0), 0); }),
                   worldCorner);
        const int mesh = int(model.meshes.size());
        model.meshes.push_back(std::move(rock));
        for (std::size_t i = 0; i < rocks.size(); ++i) {
            SceneModel::Node node;
            node.name = "Rock " + std::to_string(i + 1);
            node.mesh = mesh;
            node.translation[0] = rocks[i].x;
            node.translation[1] = rocks[i].y;
            node.translation[2] = rocks[i].z;
            model.nodes.push_back(std::move(node));
        }
    }

    std::vector<MachineNodes> placed(machines.size());
    for (std::size_t i = 0; i < machines.size(); ++i) addMachine(model, *machines[i], placed[i]);
    addCamera(model, view);

    if (track && !track->empty()) {
        std::vector<std::vector<float>> pose;
        for (Machine* machine : machines) pose.push_back(machine->parameters);
        try {
            addAnimation(model, *track, placed);
        } catch (...) {
            for (std::size_t i = 0; i < machines.size(); ++i) machines[i]->parameters = pose[i];
            throw;
        }
        for (std::size_t i = 0; i < machines.size(); ++i) machines[i]->parameters = pose[i];
    }
    if (metres != 1) {
        SceneModel::Node site;
        site.name = "Site";
        for (double& s : site.scale) s = metres;
        const int index = int(model.nodes.size());
        for (SceneModel::Node& node : model.nodes)
            if (node.parent < 0) node.parent = index;
        model.nodes.push_back(std::move(site));
    }
    return model;
}
