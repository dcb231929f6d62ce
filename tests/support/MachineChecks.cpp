/*
 * Turns a machine's drawing into GoogleTest expectations. The draw checks make the test context
 * current, run the callback between startGlTrace and stopGlTrace, and compare GL's state or the
 * trace with what is expected; the remaining helpers filter a trace or compare values. The checks
 * are EXPECTs, so a failure is reported and the test runs on.
 */
#include "support/MachineChecks.h"

#include "machines/Machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

std::vector<GlCall> traceDrawKeepingTheMatrixStack(const std::function<void()>& draw) {
    makeTestContextCurrent();
    glMatrixMode(GL_MODELVIEW);
    const int depth = modelviewDepth();
    startGlTrace();
    draw();
    const std::vector<GlCall> calls = stopGlTrace();
    EXPECT_EQ(modelviewDepth(), depth);
    // Zero is not GL_MODELVIEW, so a query that wrote nothing would fail the check below.
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The depth check sees only the modelview stack; the counts also show an unmatched push on
    // another stack, such as the projection's.
    EXPECT_EQ(callsNamed(calls, "glPushMatrix").size(), callsNamed(calls, "glPopMatrix").size());
    return calls;
}

void expectDrawLeavesModelviewAsFound(const std::function<void()>& draw, std::size_t pushes) {
    makeTestContextCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Starting away from the identity exposes a draw that ends with glLoadIdentity instead of
    // popping its matrix; from the identity it would pass.
    glTranslatef(1, 2, 3);
    glRotatef(30, 0, 1, 0);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    const std::vector<GlCall> calls = traceDrawKeepingTheMatrixStack(draw);

    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Compared without tolerance, since a pop brings back the saved matrix itself, while undoing a
    // move by its opposite can leave rounding errors.
    EXPECT_TRUE(std::equal(before, before + 16, after));
    EXPECT_EQ(callsNamed(calls, "glPushMatrix").size(), pushes);
    EXPECT_EQ(callsNamed(calls, "glPopMatrix").size(), pushes);
    glLoadIdentity();
}

void expectSideNormals(const std::function<void()>& draw, const std::vector<SideQuad>& sides) {
    makeTestContextCurrent();
    startGlTrace();
    draw();
    const std::vector<TracedPrimitive> prims = tracedPrimitives(stopGlTrace());
    for (const SideQuad& s : sides) {
        SCOPED_TRACE(s.what);
        int found = 0;
        for (const TracedPrimitive& p : prims) {
            // Goes by the vertex count alone, whatever mode glBegin was given.
            if (p.vertices.size() != 4) continue;
            const TracedVertex& a = p.vertices[0];
            const TracedVertex& c = p.vertices[2];
            // The corners must match to the bit. A 0.1 issued through glVertex3f is recorded as
            // the widened float and does not equal the double 0.1.
            if (a.x == s.first[0] && a.y == s.first[1] && a.z == s.first[2] && c.x == s.third[0] &&
                c.y == s.third[1] && c.z == s.third[2]) {
                ++found;
                EXPECT_DOUBLE_EQ(a.nx, s.nx);
                EXPECT_DOUBLE_EQ(a.ny, s.ny);
                EXPECT_EQ(a.nz, 0);
            }
        }
        // A missing side (0) and one drawn twice (2) both fail.
        EXPECT_EQ(found, 1);
    }
}

std::vector<std::vector<double>> colours(const std::vector<GlCall>& calls) {
    std::vector<std::vector<double>> found;
    // Colours set through glColor3f are not among these.
    for (const GlCall& c : callsNamed(calls, "glColor3d")) found.push_back(c.args);
    return found;
}

// Looks at the second argument of glTranslated and needs exactly 1.5; moves made with glTranslatef
// are passed over.
std::vector<std::vector<double>> wheelCentres(const std::vector<GlCall>& calls) {
    std::vector<std::vector<double>> found;
    for (const GlCall& c : callsNamed(calls, "glTranslated"))
        if (c.args[1] == 1.5) found.push_back(c.args);
    return found;
}

bool hasColour(const FeedbackVertex& v, double r, double g, double b) {
    return std::abs(v.r - r) < 1e-3 && std::abs(v.g - g) < 1e-3 && std::abs(v.b - b) < 1e-3;
}

void expectToolAt(Machine& machine, float x, float y, float z, double tolerance) {
    // A machine without a tool may leave these untouched, as ProbeMachine does; the position
    // checks then compare -1.
    float toolX = -1, toolY = -1, toolZ = -1;
    EXPECT_TRUE(machine.getToolPosition(toolX, toolY, toolZ));
    EXPECT_NEAR(toolX, x, tolerance);
    EXPECT_NEAR(toolY, y, tolerance);
    EXPECT_NEAR(toolZ, z, tolerance);
}

void expectTracedVertex(const TracedVertex& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
}
