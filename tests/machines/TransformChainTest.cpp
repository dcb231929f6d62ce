#include "machines/TransformChain.h"

#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The four machines of the site, each at a pose drawn from a seeded
// generator within its sliders' ranges.
std::vector<std::unique_ptr<Machine>> seededMachines(unsigned seed) {
    std::vector<std::unique_ptr<Machine>> machines;
    machines.emplace_back(new Bulldozer("Bulldozer", 10, -70, 90, 0));
    machines.emplace_back(new Excavator("Excavator", 70, 10, 180, 0, 45, 100, 50));
    machines.emplace_back(new DumpTruck("DumpTruck", -70, 0, 270, 0));
    machines.emplace_back(new TruckCrane("TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4));
    std::mt19937 random(seed);
    for (auto& machine : machines)
        for (std::size_t i = 0; i < machine->parameters.size(); ++i) {
            const auto range = machine->parameterRanges[i];
            machine->parameters[i] =
                std::uniform_real_distribution<float>(range.first, range.second)(random);
        }
    return machines;
}

// Draws the machine from the world's frame, its chain and its parts' GL
// modelview matrices recorded.
void drawRecorded(Machine& machine) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    machine.drawing.recordChain = true;
    machine.drawing.readParts = DrawingRecord::Frames;
    machine.drawing.partFrames.clear();
    machine.draw();
}

double largest(const double* m) {
    double most = 1;
    for (int i = 0; i < 16; ++i) most = std::max(most, std::fabs(m[i]));
    return most;
}

}  // namespace

// Each level's matrix, worked out from the recorded calls alone, is GL's
// own modelview where the level draws its parts, for every machine at
// seeded poses; and each step's world matrix is its level's steps so far.
TEST(TransformChain, LevelMatricesAreGlsModelviewWhereEachLevelDraws) {
    makeTestContextCurrent();
    for (unsigned seed : {1u, 2u, 3u}) {
        for (auto& machine : seededMachines(seed)) {
            SCOPED_TRACE(machine->name + " seed " + std::to_string(seed));
            drawRecorded(*machine);
            const TransformChain& chain = machine->drawing.chain;
            ASSERT_FALSE(chain.levels.empty());
            EXPECT_EQ(chain.levels[0].name, machine->name);
            std::vector<int> partsInLevel(chain.levels.size());
            for (const DrawingRecord::PartFrame& part : machine->drawing.partFrames) {
                ASSERT_GE(part.level, 0) << part.name;
                ++partsInLevel[part.level];
                const TransformChain::Matrix& world = chain.levels[part.level].world;
                const double tolerance = 1e-5 * largest(part.modelview);
                for (int i = 0; i < 16; ++i)
                    EXPECT_NEAR(world[i], part.modelview[i], tolerance)
                        << part.name << " in " << chain.path(part.level) << " entry " << i;
            }
            for (std::size_t level = 0; level < chain.levels.size(); ++level)
                EXPECT_GT(partsInLevel[level], 0) << chain.path(int(level));
            // The last step of each level leaves the level's own frame.
            for (const TransformChain::Step& step : chain.steps)
                if (&step == &chain.steps.back() || (&step + 1)->level != step.level) {
                    for (int i = 0; i < 16; ++i)
                        EXPECT_DOUBLE_EQ(step.world[i], chain.levels[step.level].world[i]);
                }
        }
    }
}

// The levels, their calls as written and what drives them, for the
// excavator at the site's start pose.
TEST(TransformChain, ExcavatorReadsAsItsDrawingWritesIt) {
    makeTestContextCurrent();
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    drawRecorded(excavator);
    const TransformChain& chain = excavator.drawing.chain;
    std::vector<std::string> rows;
    for (const TransformChain::Step& step : chain.steps) {
        std::string row = chain.path(step.level) + ": " + step.text();
        for (const char* driver : step.drivers)
            if (driver) row += std::string(" [") + driver + "]";
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Excavator: translate 70 0 10 [X] [Z]",
                        "Excavator: scale 4",
                        "Excavator: rotate 180 about y [Orientation]",
                        "Excavator/house: translate 0 2.1 0",
                        "Excavator/house: rotate 0 about y [Spin]",
                        "Excavator/house/boom: translate 2 2 0",
                        "Excavator/house/boom: rotate 45 about z [Arm]",
                        "Excavator/house/boom/arm: translate 9.5 0 0",
                        "Excavator/house/boom/arm: translate 0 0.5 0",
                        "Excavator/house/boom/arm: rotate -100 about z [Elbow]",
                        "Excavator/house/boom/arm: translate 0 -0.5 0",
                        "Excavator/house/boom/arm/bucket: translate 7.8 0.4 0",
                        "Excavator/house/boom/arm/bucket: rotate -50 about z [Bucket]",
                    }));
    ASSERT_NE(chain.toolLevel(), nullptr);
    EXPECT_EQ(chain.toolLevel()->name, "bucket");

    // A second draw starts the chain afresh.
    excavator.draw();
    EXPECT_EQ(chain.steps.size(), rows.size());
}

// With the chain recorded, the draw makes the same GL calls as without.
TEST(TransformChain, RecordingMakesNoGlCallOfItsOwn) {
    makeTestContextCurrent();
    for (auto& machine : seededMachines(7)) {
        SCOPED_TRACE(machine->name);
        startGlTrace();
        machine->draw();
        const std::vector<GlCall> plain = stopGlTrace();
        machine->drawing.recordChain = true;
        startGlTrace();
        machine->draw();
        EXPECT_TRUE(sameCalls(stopGlTrace(), plain));
    }
}

namespace {

bool sameVertices(const FeedbackPrimitive& a, const FeedbackPrimitive& b) {
    if (a.token != b.token || a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y ||
            a.vertices[i].z != b.vertices[i].z)
            return false;
    return true;
}

}  // namespace

// Showing the build up to level k draws exactly the first k levels'
// primitives: the start of the whole machine's, growing with each level, and
// the whole machine once every level is shown.
TEST(TransformChain, BuildShownToALevelDrawsTheLevelsBeforeIt) {
    makeTestContextCurrent();
    for (auto& machine : seededMachines(11)) {
        SCOPED_TRACE(machine->name);
        DrawingRecord& drawing = machine->drawing;
        drawing.recordChain = true;
        const std::vector<FeedbackPrimitive> whole = captureFeedback([&] { machine->draw(); });
        const std::size_t levels = drawing.chain.levels.size();
        std::size_t drawnBefore = 0;
        std::vector<std::size_t> firstOfLevel;
        for (std::size_t k = 0; k <= levels; ++k) {
            drawing.shownLevels = int(k);
            const std::vector<FeedbackPrimitive> shown = captureFeedback([&] { machine->draw(); });
            ASSERT_LE(shown.size(), whole.size());
            if (k == 0) {
                EXPECT_TRUE(shown.empty());
            } else {
                EXPECT_GT(shown.size(), drawnBefore) << "level " << k;
            }
            for (std::size_t i = 0; i < shown.size(); ++i)
                ASSERT_TRUE(sameVertices(shown[i], whole[i]))
                    << "level " << k << " primitive " << i;
            drawnBefore = shown.size();
            firstOfLevel.push_back(drawnBefore);
        }
        // One level alone draws its own primitives and no other's.
        for (std::size_t k = 0; k < levels; ++k) {
            drawing.shownFrom = int(k);
            drawing.shownLevels = int(k) + 1;
            const std::vector<FeedbackPrimitive> alone = captureFeedback([&] { machine->draw(); });
            ASSERT_EQ(alone.size(), firstOfLevel[k + 1] - firstOfLevel[k]) << "level " << k;
            for (std::size_t i = 0; i < alone.size(); ++i)
                ASSERT_TRUE(sameVertices(alone[i], whole[firstOfLevel[k] + i])) << "level " << k;
        }
        drawing.shownFrom = 0;
        EXPECT_EQ(drawnBefore, whole.size());
        // The machines' geometry reads the whole machine while the view shows
        // a step.
        drawing.shownLevels = 1;
        drawing.readParts = DrawingRecord::Frames;
        EXPECT_EQ(captureFeedback([&] { machine->draw(); }).size(), whole.size());
        drawing.readParts = DrawingRecord::Off;
        // Back to the whole machine, nothing is left clipped.
        drawing.shownLevels = -1;
        EXPECT_EQ(captureFeedback([&] { machine->draw(); }).size(), whole.size());
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE5));
    }
}
