#include "export/SceneCapture.h"

#include "app/SiteRoster.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "render/ViewProjection.h"
#include "scene/SceneWalk.h"
#include "support/GlTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<double, 16>;  // column-major

Matrix product(const Matrix& a, const Matrix& b) {
    Matrix p{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) p[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    return p;
}

// A node's matrix, as a glTF reader builds it: translation, rotation, scale.
Matrix trs(const double (&t)[3], const double (&q)[4], const double (&s)[3]) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    return {s[0] * (1 - 2 * (y * y + z * z)),
            s[0] * (2 * (x * y + z * w)),
            s[0] * (2 * (x * z - y * w)),
            0,
            s[1] * (2 * (x * y - z * w)),
            s[1] * (1 - 2 * (x * x + z * z)),
            s[1] * (2 * (y * z + x * w)),
            0,
            s[2] * (2 * (x * z + y * w)),
            s[2] * (2 * (y * z - x * w)),
            s[2] * (1 - 2 * (x * x + y * y)),
            0,
            t[0],
            t[1],
            t[2],
            1};
}

Matrix worldOf(const SceneModel& model, int node) {
    const SceneModel::Node& n = model.nodes[std::size_t(node)];
    const Matrix local = trs(n.translation, n.rotation, n.scale);
    return n.parent < 0 ? local : product(worldOf(model, n.parent), local);
}

std::array<double, 3> transformed(const Matrix& m, const float* p) {
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
            m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

// A plain camera: looking down -Z from the origin, a 45 degree field.
ViewProjection someView() {
    ViewProjection view{};
    const double f = 1 / std::tan(M_PI / 8), n = 0.1, far = 1000;
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -20, -300, 1};
    const double p[16] = {
        f, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
    std::copy(m, m + 16, view.modelview);
    std::copy(p, p + 16, view.projection);
    view.viewport[2] = view.viewport[3] = 600;
    return view;
}

using Points = std::vector<std::array<double, 3>>;

// Every corner of the file's triangles, or every end of its lines, in the
// world, through its nodes.
Points worldCorners(const SceneModel& model, bool lines = false) {
    Points corners;
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
        if (model.nodes[n].mesh < 0) continue;
        const Matrix world = worldOf(model, int(n));
        for (const SceneModel::Primitive& p :
             model.meshes[std::size_t(model.nodes[n].mesh)].primitives)
            if (p.lines == lines)
                for (std::size_t i = 0; i < p.positions.size(); i += 3)
                    corners.push_back(transformed(world, &p.positions[i]));
    }
    return corners;
}

// The farthest any point of `from` lies from its nearest point of `to`.
double farthestFrom(const Points& from, const Points& to) {
    std::map<std::array<long, 3>, Points> cells;
    auto cell = [](const std::array<double, 3>& p) {
        return std::array<long, 3>{std::lround(p[0]), std::lround(p[1]), std::lround(p[2])};
    };
    for (const auto& p : to) cells[cell(p)].push_back(p);
    double worst = 0;
    for (const auto& p : from) {
        double best = HUGE_VAL;
        const auto c = cell(p);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy)
                for (long dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (found == cells.end()) continue;
                    for (const auto& q : found->second)
                        best = std::min(best, std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]));
                }
        worst = std::max(worst, best);
    }
    return worst;
}

class SceneCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeTestContextCurrent();
        owned = createSiteMachines();
        for (auto& machine : owned) machines.push_back(machine.get());
    }
    Machine& named(const std::string& name) {
        for (Machine* machine : machines)
            if (machine->name == name) return *machine;
        throw std::logic_error("no machine " + name);
    }
    int nodeNamed(const SceneModel& model, const std::string& name) {
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].name == name) return int(i);
        ADD_FAILURE() << "no node " << name;
        return 0;
    }

    std::vector<std::unique_ptr<Machine>> owned;
    std::vector<Machine*> machines;
    std::vector<Rock> rocks{{10, 1, 10}, {-30, 1, 5}};
};

TEST_F(SceneCaptureTest, EachMachineIsATreeOfItsLevelsWithTheParametersThatMoveThem) {
    const SceneModel model = SceneCapture::capture(rocks, machines, someView(), nullptr, "Test 1");
    // Each node under its parent, named as the chain panel names its level.
    const std::map<std::string, std::string> parents{{"Bulldozer/blade", "Bulldozer"},
                                                     {"Excavator/house", "Excavator"},
                                                     {"Excavator/boom", "Excavator/house"},
                                                     {"Excavator/arm", "Excavator/boom"},
                                                     {"Excavator/bucket", "Excavator/arm"},
                                                     {"DumpTruck/bed", "DumpTruck"},
                                                     {"TruckCrane/turntable", "TruckCrane"},
                                                     {"TruckCrane/boom", "TruckCrane/turntable"},
                                                     {"TruckCrane/section 1", "TruckCrane/boom"},
                                                     {"TruckCrane/hook", "TruckCrane/boom"}};
    for (const auto& [child, parent] : parents) {
        const int node = nodeNamed(model, child);
        ASSERT_GE(model.nodes[std::size_t(node)].parent, 0) << child;
        EXPECT_EQ(model.nodes[std::size_t(model.nodes[std::size_t(node)].parent)].name, parent);
    }
    for (const char* root : {"Floor", "Bulldozer", "Excavator", "DumpTruck", "TruckCrane"})
        EXPECT_EQ(model.nodes[std::size_t(nodeNamed(model, root))].parent, -1) << root;
    const std::map<std::string, std::vector<std::string>> moved{
        {"Excavator", {"X", "Z", "Orientation"}},
        {"Excavator/house", {"Spin"}},
        {"Excavator/bucket", {"Bucket"}},
        {"TruckCrane/section 2", {"Extention 2"}}};
    for (const auto& [name, parameters] : moved)
        EXPECT_EQ(model.nodes[std::size_t(nodeNamed(model, name))].parameters, parameters) << name;
    // The root stands at (X, 0, Z).
    const SceneModel::Node& excavator = model.nodes[std::size_t(nodeNamed(model, "Excavator"))];
    EXPECT_NEAR(excavator.translation[0], named("Excavator").parameters[0], 1e-9);
    EXPECT_NEAR(excavator.translation[1], 0, 1e-9);
    EXPECT_NEAR(excavator.translation[2], named("Excavator").parameters[1], 1e-9);
    EXPECT_EQ(model.generator, "Test 1");
    EXPECT_TRUE(model.animation.times.empty());
    // Both rocks share one mesh; every normal is of unit length.
    EXPECT_EQ(model.nodes[std::size_t(nodeNamed(model, "Rock 1"))].mesh,
              model.nodes[std::size_t(nodeNamed(model, "Rock 2"))].mesh);
    for (const SceneModel::Mesh& mesh : model.meshes)
        for (const SceneModel::Primitive& p : mesh.primitives)
            for (std::size_t i = 0; i < p.normals.size(); i += 3)
                ASSERT_NEAR(std::hypot(p.normals[i], p.normals[i + 1], p.normals[i + 2]), 1, 1e-6);
    // The excavator's yellow and its dark tracks are materials of their own.
    bool yellow = false;
    for (const SceneModel::Material& m : model.materials)
        yellow = yellow || (m.colour[0] == 1 && m.colour[1] == 1 && m.colour[2] == 0);
    EXPECT_TRUE(yellow);
    // The crane's cable is a node of its own under the hook's level: a line
    // of unit length up from the block's centre (the level's origin), in its
    // dark red, scaled along Y by the drop. The hook's own mesh has no line.
    const int hook = nodeNamed(model, "TruckCrane/hook");
    for (const SceneModel::Primitive& p :
         model.meshes[std::size_t(model.nodes[std::size_t(hook)].mesh)].primitives)
        EXPECT_FALSE(p.lines);
    const SceneModel::Node& cableNode =
        model.nodes[std::size_t(nodeNamed(model, "TruckCrane/hook/cable"))];
    EXPECT_EQ(cableNode.parent, hook);
    ASSERT_GE(cableNode.mesh, 0);
    const std::vector<SceneModel::Primitive>& lines =
        model.meshes[std::size_t(cableNode.mesh)].primitives;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].lines);
    EXPECT_EQ(lines[0].positions, (std::vector<float>{0, 0, 0, 0, 1, 0}));
    EXPECT_TRUE(lines[0].normals.empty());
    const float drop = named("TruckCrane").parameters[7];
    const double stretch[3] = {1, drop, 1};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(cableNode.translation[k], 0, 1e-4) << k;
        EXPECT_NEAR(cableNode.rotation[k], 0, 1e-6) << k;
        EXPECT_NEAR(cableNode.scale[k], stretch[k], 1e-4) << k;
    }
    const float* cable = model.materials[std::size_t(lines[0].material)].colour;
    EXPECT_EQ(std::vector<float>(cable, cable + 3), (std::vector<float>{0.1f, 0, 0}));

    // In a site whose unit is a quarter of a metre, one node over all scales
    // the site to metres, the file's unit.
    const SceneModel metres =
        SceneCapture::capture(rocks, machines, someView(), nullptr, "Test", 0.25);
    const int site = nodeNamed(metres, "Site");
    for (const double scale : metres.nodes[std::size_t(site)].scale) EXPECT_EQ(scale, 0.25);
    EXPECT_EQ(metres.nodes[std::size_t(site)].parent, -1);
    for (const char* root : {"Floor", "Excavator", "View"})
        EXPECT_EQ(metres.nodes[std::size_t(nodeNamed(metres, root))].parent, site) << root;
}

// The file's triangles, through the node transforms, are the ones GL
// receives when the view draws the same site: corner for corner, for the
// start site and a site posed far from it.
TEST_F(SceneCaptureTest, TrianglesAreThoseGlReceivesFromTheViewsDrawing) {
    for (const bool posed : {false, true}) {
        SCOPED_TRACE(posed ? "posed" : "start");
        if (posed) {
            for (Machine* machine : machines)
                for (std::size_t i = 2; i < machine->parameters.size(); ++i) {
                    const auto range = machine->parameterRanges[i];
                    machine->parameters[i] = range.first + 0.7f * (range.second - range.first);
                }
        }
        const SceneModel model =
            SceneCapture::capture(rocks, machines, someView(), nullptr, "Test");
        const auto corners = worldCorners(model);

        // Drawn eight times larger, to fill the feedback's range: its window
        // coordinates are floats, finer the smaller the world's part of them.
        SceneVisitor drawing;
        constexpr double Larger = 8;
        const auto primitives = captureFeedback([&] {
            glScaled(Larger, Larger, Larger);
            walkScene(rocks, machines, drawing);
        });
        auto received = polygonVertices(primitives);
        for (FeedbackVertex& v : received) {
            v.x = float(v.x / Larger);
            v.y = float(v.y / Larger);
            v.z = float(v.z / Larger);
        }
        // Each file corner lies on a received vertex, and each received
        // vertex on a file corner; the same for the lines' ends.
        Points vertices, ends;
        for (const FeedbackVertex& v : received) vertices.push_back({v.x, v.y, v.z});
        for (const FeedbackPrimitive& p : primitives)
            if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
                for (const FeedbackVertex& v : p.vertices)
                    ends.push_back({v.x / Larger, v.y / Larger, v.z / Larger});
        EXPECT_LT(farthestFrom(corners, vertices), 1e-4);
        EXPECT_LT(farthestFrom(vertices, corners), 1e-4);
        const Points lines = worldCorners(model, true);
        ASSERT_EQ(ends.size(), 2u);  // the crane's cable
        EXPECT_EQ(lines.size(), ends.size());
        EXPECT_LT(farthestFrom(lines, ends), 1e-4);
        EXPECT_LT(farthestFrom(ends, lines), 1e-4);
        // As many triangles as GL fills (its fans, less those with no area).
        std::size_t filled = 0;
        for (std::size_t i = 0; i + 2 < received.size(); i += 3) {
            const FeedbackVertex &a = received[i], &b = received[i + 1], &c = received[i + 2];
            const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
            const double w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            const double n = std::hypot(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                        u[0] * w[1] - u[1] * w[0]);
            if (n > 1e-6) ++filled;
        }
        EXPECT_EQ(corners.size() / 3, filled);
    }
}

// The node transforms the animation gives at `seconds`, as a viewer plays
// it: linear between samples, rotations by spherical interpolation.
void animate(SceneModel& model, double seconds) {
    const std::vector<float>& times = model.animation.times;
    std::size_t i = 0;
    while (i + 2 < times.size() && times[i + 1] <= seconds) ++i;
    const double along =
        times.size() < 2 ? 0
                         : std::clamp((seconds - times[i]) / (times[i + 1] - times[i]), 0.0, 1.0);
    for (const SceneModel::Channel& c : model.animation.channels) {
        SceneModel::Node& node = model.nodes[std::size_t(c.node)];
        const std::size_t width = c.width();
        const float* a = &c.values[i * width];
        const float* b = &c.values[std::min(i + 1, times.size() - 1) * width];
        if (c.path != SceneModel::Channel::Rotation) {
            double* to = c.path == SceneModel::Channel::Scale ? node.scale : node.translation;
            for (int k = 0; k < 3; ++k) to[k] = a[k] + (b[k] - a[k]) * along;
            continue;
        }
        double dot = 0;
        for (int k = 0; k < 4; ++k) dot += a[k] * b[k];
        const double angle = std::acos(std::clamp(dot, -1.0, 1.0));
        double wa = 1 - along, wb = along;
        if (angle > 1e-6) {
            wa = std::sin((1 - along) * angle) / std::sin(angle);
            wb = std::sin(along * angle) / std::sin(angle);
        }
        for (int k = 0; k < 4; ++k) node.rotation[k] = wa * a[k] + wb * b[k];
    }
}

// The greatest distance between where the file puts each level's frame (its
// origin and a point a unit along each axis) and where the drawing does.
double farthestFrame(SceneModel& model, const std::vector<Machine*>& machines) {
    double worst = 0;
    for (Machine* machine : machines) {
        machine->drawing.recordChain = true;
        glPushMatrix();
        glLoadIdentity();
        captureFeedback([&] { machine->draw(); });
        glPopMatrix();
        machine->drawing.recordChain = false;
        const TransformChain& chain = machine->drawing.chain;
        for (std::size_t l = 0; l < chain.levels.size(); ++l) {
            const std::string name =
                l == 0 ? machine->name : machine->name + "/" + chain.levels[l].name;
            int node = -1;
            for (std::size_t n = 0; n < model.nodes.size(); ++n)
                if (model.nodes[n].name == name) node = int(n);
            EXPECT_GE(node, 0) << name;
            if (node < 0) continue;
            const Matrix file = worldOf(model, node);
            Matrix drawn;
            std::copy(chain.levels[l].world.begin(), chain.levels[l].world.end(), drawn.begin());
            const float points[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            for (const auto& p : points) {
                const auto a = transformed(file, p), b = transformed(drawn, p);
                worst = std::max(worst, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
            }
        }
    }
    return worst;
}

// The greatest distance between the ends of the file's lines, through its
// nodes, and those of the lines the machines draw (the crane's cable).
double farthestLineEnd(const SceneModel& model, const std::vector<Machine*>& machines) {
    constexpr double Larger = 8;  // as for the triangles: finer window coordinates
    const auto primitives = captureFeedback([&] {
        glScaled(Larger, Larger, Larger);
        for (Machine* machine : machines) machine->draw();
    });
    Points drawn;
    for (const FeedbackPrimitive& p : primitives)
        if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
            for (const FeedbackVertex& v : p.vertices)
                drawn.push_back({v.x / Larger, v.y / Larger, v.z / Larger});
    const Points file = worldCorners(model, true);
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(file.size(), drawn.size());
    return std::max(farthestFrom(file, drawn), farthestFrom(drawn, file));
}

TEST_F(SceneCaptureTest, TheAnimationPosesTheNodesAsTheKeyframesPoseTheMachines) {
    KeyframeTrack track;
    // A linear whole turn of the house, a smooth swing of the boom, a
    // crane's boom run out, its hook let down and wound up, and the
    // excavator driven across the site.
    track.keyframes.push_back({0,
                               {{"Excavator", {{"Spin", 0}, {"Arm", 20}, {"X", 70}}},
                                {"TruckCrane", {{"Extention 1", 0}, {"Drop", 4}}}},
                               Easing::Linear});
    track.keyframes.push_back({2,
                               {{"Excavator", {{"Spin", 360}, {"Arm", 20}, {"X", 40}}},
                                {"TruckCrane", {{"Extention 1", 0.9f}, {"Drop", 20}}}},
                               Easing::Smooth});
    track.keyframes.push_back({3.5,
                               {{"Excavator", {{"Spin", 200}, {"Arm", 80}, {"X", 40}}},
                                {"TruckCrane", {{"Extention 1", 0.2f}, {"Drop", 9}}}},
                               Easing::Linear});
    const std::vector<float> before = named("Excavator").parameters;
    SceneModel model = SceneCapture::capture(rocks, machines, someView(), &track, "Test");
    EXPECT_EQ(named("Excavator").parameters, before);  // the site's own pose again
    ASSERT_FALSE(model.animation.times.empty());
    EXPECT_FLOAT_EQ(model.animation.times.front(), 0);
    EXPECT_FLOAT_EQ(model.animation.times.back(), 3.5f);
    // The drop stretches the cable: the one node that is scaled.
    for (const SceneModel::Channel& c : model.animation.channels) {
        if (c.path == SceneModel::Channel::Scale) {
            EXPECT_EQ(model.nodes[std::size_t(c.node)].name, "TruckCrane/hook/cable");
        }
    }
    EXPECT_TRUE(std::any_of(
        model.animation.channels.begin(), model.animation.channels.end(),
        [](const SceneModel::Channel& c) { return c.path == SceneModel::Channel::Scale; }));

    // At every keyframe, and between them: the linear turn by a whole turn
    // split so a viewer follows it the long way round.
    for (const double t : {0.0, 0.5, 1.0, 1.3, 2.0, 2.37, 2.75, 3.1, 3.5}) {
        SCOPED_TRACE(t);
        track.pose(t, machines);
        animate(model, t);
        const bool atKeyframe = t == 0 || t == 2 || t == 3.5;
        EXPECT_LT(farthestFrame(model, machines), atKeyframe ? 1e-4 : 0.1);
        EXPECT_LT(farthestLineEnd(model, machines), atKeyframe ? 1e-4 : 0.1);
    }
    for (std::size_t i = 0; i < machines.size(); ++i)
        machines[i]->parameters = owned[i]->parameters;
}

TEST_F(SceneCaptureTest, AStillSiteHasNoAnimationAndKeyframesThatMoveNothingNone) {
    KeyframeTrack track;
    track.keyframes.push_back({0, {{"Excavator", {{"Spin", 10}}}}, Easing::Linear});
    track.keyframes.push_back({1, {{"Excavator", {{"Spin", 10}}}}, Easing::Smooth});
    const SceneModel model = SceneCapture::capture(rocks, machines, someView(), &track, "Test");
    EXPECT_TRUE(model.animation.times.empty());
    EXPECT_TRUE(model.animation.channels.empty());
}

}  // namespace
