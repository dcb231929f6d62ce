/*
 * Checks ExampleMachine through its stored parameters, the OpenGL calls it issues, the vertices
 * that come back from feedback, and the matrices it leaves behind. Tests that touch OpenGL
 * directly make the context current first, then set a known matrix state, run one method and read
 * the result. Tracing has to be started after that setup and stopped before the calls can be
 * examined, so the log holds only what the machine did.
 */
#include "machines/ExampleMachine.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Returns the current matrix in OpenGL's column-major order, so elements 12 to 14 hold the
// translation. The argument must name a state of 16 values, since glGetFloatv writes that many
// into the buffer.
std::vector<GLfloat> matrix(GLenum which) {
    std::vector<GLfloat> m(16);
    glGetFloatv(which, m.data());
    return m;
}

std::vector<std::string> namesOf(const std::vector<GlCall>& calls) {
    std::vector<std::string> names;
    for (const GlCall& call : calls) names.push_back(call.name);
    return names;
}

}  // namespace

TEST(ExampleMachine, ConstructorFillsFourParametersWithSizeLast) {
    const ExampleMachine cube("cube", 12, -34, 56, 7);
    EXPECT_EQ(cube.name, "cube");
    EXPECT_EQ(cube.parameters, (std::vector<float>{12, -34, 56, 7}));
    EXPECT_EQ(cube.parameterNames, (std::vector<std::string>{"X", "Z", "Orientation", "size"}));
    const std::vector<std::pair<float, float>> ranges = {
        {-100, 100}, {-100, 100}, {0, 360}, {1, 20}};
    EXPECT_EQ(cube.parameterRanges, ranges);
    EXPECT_EQ(cube.owner, nullptr);
}

TEST(ExampleMachine, DrawsOneBrownCubeCentredOnTheFloorTurnedByItsHeading) {
    ExampleMachine cube("cube", 12, -34, 56, 7);
    makeTestContextCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const int depth = modelviewDepth();
    startGlTrace();
    cube.draw();
    const std::vector<GlCall> calls = stopGlTrace();
    EXPECT_EQ(modelviewDepth(), depth);

    const std::vector<std::string> names = namesOf(calls);
    // Stops the test on a short trace, because the iterator range and the indexed calls below
    // would otherwise run past the end.
    ASSERT_GE(names.size(), 6u);
    // Translation has to come before the scale: the other way round, size 7 would multiply the
    // position and put X at 84 instead of 12.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"glPushMatrix", "glTranslated", "glScalef", "glRotatef",
                                        "glColor3d"}));
    EXPECT_EQ(names.back(), "glPopMatrix");
    EXPECT_EQ(calls[1].args, (std::vector<double>{12, 0, -34}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{7, 7, 7}));
    EXPECT_EQ(calls[3].args, (std::vector<double>{56, 0, 1, 0}));
    EXPECT_EQ(calls[4].args, (std::vector<double>{0.5, 0.3, 0.1}));
    const std::vector<TracedPrimitive> primitives = tracedPrimitives(calls);
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, GLenum(GL_QUADS));
    // Six faces of four corners each.
    EXPECT_EQ(primitives[0].vertices.size(), 24u);
}

TEST(ExampleMachine, LowerHalfOfTheCubeLiesUnderTheFloor) {
    ExampleMachine cube("cube", -40, 25, 0, 10);
    const std::vector<FeedbackVertex> vertices =
        polygonVertices(captureFeedback([&] { cube.draw(); }));
    // The 24 issued corners return as 36, which fits each of the six quads split into two
    // triangles of three vertices.
    ASSERT_EQ(vertices.size(), 36u);
    auto byY = [](const FeedbackVertex& a, const FeedbackVertex& b) { return a.y < b.y; };
    auto byX = [](const FeedbackVertex& a, const FeedbackVertex& b) { return a.x < b.x; };
    auto byZ = [](const FeedbackVertex& a, const FeedbackVertex& b) { return a.z < b.z; };
    // Size 10 reaches 5 either way from the centre (-40, 0, 25). Heading 0 keeps the faces
    // parallel to the axes, so the extremes are the plain sums, such as X from -45 to -35.
    EXPECT_NEAR(std::min_element(vertices.begin(), vertices.end(), byY)->y, -5, 2e-3f);
    EXPECT_NEAR(std::max_element(vertices.begin(), vertices.end(), byY)->y, 5, 2e-3f);
    EXPECT_NEAR(std::min_element(vertices.begin(), vertices.end(), byX)->x, -45, 2e-3f);
    EXPECT_NEAR(std::max_element(vertices.begin(), vertices.end(), byX)->x, -35, 2e-3f);
    EXPECT_NEAR(std::min_element(vertices.begin(), vertices.end(), byZ)->z, 20, 2e-3f);
    EXPECT_NEAR(std::max_element(vertices.begin(), vertices.end(), byZ)->z, 30, 2e-3f);
}

TEST(ExampleMachine, ChaseEyeFollowsPositionAndSizeButNotHeading) {
    struct Case {
        float x, z, orientation, size;
        float eyeX, eyeY, eyeZ;
    };
    // The expected eye is (X, size + 2, Z + 2 * size + 25). For the last case that gives 6.5 + 2 =
    // 8.5 and 12.25 + 13 + 25 = 50.25.
    const Case cases[] = {
        {0, 0, 0, 1, 0, 3, 27},
        {0, 0, 0, 20, 0, 22, 65},
        {30, -50, 0, 1, 30, 3, -23},
        {30, -50, 123, 1, 30, 3, -23},  // turned: the camera still looks along -Z
        {-7.5f, 12.25f, 270, 6.5f, -7.5f, 8.5f, 50.25f},
    };
    makeTestContextCurrent();
    for (const Case& c : cases) {
        ExampleMachine cube("cube", c.x, c.z, c.orientation, c.size);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(3, 3, 3);  // left over from before: replaced, not built on
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(30, 0, 1, 0);
        // Selecting the projection stack beforehand means the mode check below passes only if
        // setupMachineView switches to modelview itself.
        glMatrixMode(GL_PROJECTION);
        cube.setupMachineView(1.5f);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        const std::vector<GLfloat> m = matrix(GL_MODELVIEW_MATRIX);
        const std::vector<GLfloat> unturned = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        // The first three columns must be exactly the identity; only then is the translation
        // simply the negated eye position.
        EXPECT_EQ(std::vector<GLfloat>(m.begin(), m.begin() + 12), unturned) << "size " << c.size;
        EXPECT_FLOAT_EQ(-m[12], c.eyeX) << "size " << c.size;
        EXPECT_FLOAT_EQ(-m[13], c.eyeY) << "size " << c.size;
        EXPECT_FLOAT_EQ(-m[14], c.eyeZ) << "size " << c.size;

        const std::vector<GLfloat> p = matrix(GL_PROJECTION_MATRIX);
        // Half of a 40 degree vertical field of view. With aspect 1.5, near plane 0.1 and far
        // plane 1000, the depth terms are -(1000 + 0.1) / (1000 - 0.1) and -2 * 1000 * 0.1 / (1000
        // - 0.1).
        const float f = float(1 / std::tan(20 * M_PI / 180));
        EXPECT_NEAR(p[0], f / 1.5f, 1e-5f);
        EXPECT_NEAR(p[5], f, 1e-5f);
        EXPECT_NEAR(p[10], -1000.1f / 999.9f, 1e-5f);
        EXPECT_NEAR(p[11], -1, 1e-6f);
        EXPECT_NEAR(p[14], -200 / 999.9f, 1e-5f);
    }
    glLoadIdentity();
}

TEST(ExampleMachine, HasNoToolAndNoDriversView) {
    ExampleMachine cube("cube", 1, 2, 3, 4);
    // Distinct starting values reveal a write to any of the outputs, which must stay untouched
    // when the result is false.
    float x = 7, y = 8, z = 9;
    EXPECT_FALSE(cube.getToolPosition(x, y, z));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(z, 9);

    makeTestContextCurrent();
    // Set before tracing starts, so this call does not count against the empty trace expected
    // below.
    glMatrixMode(GL_PROJECTION);
    startGlTrace();
    EXPECT_FALSE(cube.setupDriverView(1.5f));
    EXPECT_TRUE(stopGlTrace().empty()) << "no graphics state is touched";
    glMatrixMode(GL_MODELVIEW);
}
