/*
 * Checks the fixed-function GL drawing of a cube and a chequered floor, and the stencil state set
 * before that floor is drawn. Calls made between startGlTrace and stopGlTrace come back in order
 * with their arguments, which settles sequence, normals and winding. captureFeedback runs a
 * drawing and returns primitives whose triangle corners GL has already transformed, which settles
 * where things end up. The stencil tests read GL state and pixels instead. GL state outlives a
 * test, so tests that enable depth or stencil testing or move the modelview undo that at their
 * end.
 */
#include "render/DrawingUtilities.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Box {
    float minX, minY, minZ, maxX, maxY, maxZ;
};

// Starts from an inverted box, so the first vertex replaces both ends of each axis; coordinates
// must lie within 1e9 of zero for that to hold. With no vertices the box stays inverted, each
// minimum above its maximum, and expectBox then fails instead of passing on nothing.
Box boundsOf(const std::vector<FeedbackVertex>& vertices) {
    Box box{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const FeedbackVertex& v : vertices) {
        box.minX = std::min(box.minX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.minZ = std::min(box.minZ, v.z);
        box.maxX = std::max(box.maxX, v.x);
        box.maxY = std::max(box.maxY, v.y);
        box.maxZ = std::max(box.maxZ, v.z);
    }
    return box;
}

void expectBox(const Box& box, float minX, float minY, float minZ, float maxX, float maxY,
               float maxZ) {
    const float tolerance = 2e-3f;  // feedback carries window coordinates in floats
    EXPECT_NEAR(box.minX, minX, tolerance);
    EXPECT_NEAR(box.minY, minY, tolerance);
    EXPECT_NEAR(box.minZ, minZ, tolerance);
    EXPECT_NEAR(box.maxX, maxX, tolerance);
    EXPECT_NEAR(box.maxY, maxY, tolerance);
    EXPECT_NEAR(box.maxZ, maxZ, tolerance);
}

std::vector<std::string> namesOf(const std::vector<GlCall>& calls) {
    std::vector<std::string> names;
    for (const GlCall& call : calls) names.push_back(call.name);
    return names;
}

std::vector<GLfloat> modelviewMatrix() {
    std::vector<GLfloat> m(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

TEST(DrawCube, PlacesScalesAndTurnsTheCubeBeforeItsColourAndOneQuadBlock) {
    makeTestContextCurrent();
    startGlTrace();
    drawCube(1.5f, -2, 3, 4, 30);
    const std::vector<GlCall> calls = stopGlTrace();

    const std::vector<std::string> names = namesOf(calls);
    // One push, three transforms, one colour, one begin, six faces of five calls, one end and one
    // pop: 38 calls. It has to be an ASSERT because the indexing below runs up to names[37].
    ASSERT_EQ(names.size(), 1u + 3u + 1u + 1u + 6u * 5u + 1u + 1u);
    const std::vector<std::string> head = {"glPushMatrix", "glTranslated", "glScalef",
                                           "glRotatef",    "glColor3d",    "glBegin"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), head);
    EXPECT_EQ(names[names.size() - 2], "glEnd");
    EXPECT_EQ(names.back(), "glPopMatrix");

    EXPECT_EQ(calls[1].args, (std::vector<double>{1.5, -2, 3}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(calls[3].args, (std::vector<double>{30, 0, 1, 0}));
    // Exact comparison works because the colour goes through glColor3d as doubles. Had 0.3 passed
    // through a float it would come back as about 0.300000012 and not match.
    EXPECT_EQ(calls[4].args, (std::vector<double>{0.5, 0.3, 0.1}));
    EXPECT_EQ(calls[5].args[0], GL_QUADS);

    // Each face: a normal, then four vertices, all in double precision.
    for (int face = 0; face < 6; ++face) {
        // Six calls come before the first face and each face takes five, so face 2 has its normal
        // at 16 and its vertices at 17 to 20.
        const std::size_t at = 6 + 5 * face;
        EXPECT_EQ(names[at], "glNormal3d");
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(names[at + k], "glVertex3d");
    }
}

TEST(DrawCube, FacesComeInOrderWithOutwardNormalsAndCounterClockwiseCorners) {
    makeTestContextCurrent();
    startGlTrace();
    drawCube(0, 0, 0, 1, 0);
    const std::vector<TracedPrimitive> primitives = tracedPrimitives(stopGlTrace());
    ASSERT_EQ(primitives.size(), 1u);
    const std::vector<TracedVertex>& v = primitives[0].vertices;
    ASSERT_EQ(v.size(), 24u);

    // front, back, top, bottom, right, left, each with its corners in order.
    struct Face {
        double normal[3];
        double corners[4][3];
    };
    const Face faces[6] = {
        {{0, 0, 1}, {{0.5, 0.5, 0.5}, {-0.5, 0.5, 0.5}, {-0.5, -0.5, 0.5}, {0.5, -0.5, 0.5}}},
        {{0, 0, -1}, {{0.5, 0.5, -0.5}, {0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}, {-0.5, 0.5, -0.5}}},
        {{0, 1, 0}, {{0.5, 0.5, 0.5}, {0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5}, {-0.5, 0.5, 0.5}}},
        {{0, -1, 0}, {{0.5, -0.5, 0.5}, {-0.5, -0.5, 0.5}, {-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}}},
        {{1, 0, 0}, {{0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5}}},
        {{-1, 0, 0}, {{-0.5, 0.5, 0.5}, {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}, {-0.5, -0.5, 0.5}}},
    };
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            const TracedVertex& got = v[4 * f + k];
            EXPECT_EQ(got.x, faces[f].corners[k][0]) << "face " << f << " corner " << k;
            EXPECT_EQ(got.y, faces[f].corners[k][1]) << "face " << f << " corner " << k;
            EXPECT_EQ(got.z, faces[f].corners[k][2]) << "face " << f << " corner " << k;
            EXPECT_EQ(got.nx, faces[f].normal[0]);
            EXPECT_EQ(got.ny, faces[f].normal[1]);
            EXPECT_EQ(got.nz, faces[f].normal[2]);
        }
        // Seen from outside (along the normal) each corner turns left.
        for (int k = 0; k < 4; ++k) {
            const TracedVertex& a = v[4 * f + k];
            const TracedVertex& b = v[4 * f + (k + 1) % 4];
            const TracedVertex& c = v[4 * f + (k + 2) % 4];
            const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
            const double e2[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
            // Cross product of two edges in a row; its sign along the normal gives the winding.
            // For the front face with k = 0, e1 is (-1, 0, 0) and e2 is (0, -1, 0), so the cross
            // is (0, 0, 1) and its dot product with the normal is 1. Testing all four corners,
            // with indices wrapping past 3, also rules out a crossed outline.
            const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                     e1[0] * e2[1] - e1[1] * e2[0]};
            EXPECT_GT(cross[0] * a.nx + cross[1] * a.ny + cross[2] * a.nz, 0)
                << "face " << f << " corner " << k;
        }
    }
}

TEST(DrawCube, RockSizedCubeCoversTwoUnitsAboutItsCentreInBrownWhateverColourWasCurrent) {
    const std::vector<FeedbackPrimitive> primitives = captureFeedback([] {
        // Green is made current first, so a cube that left out its own colour would come back
        // green and fail the checks below.
        glColor3f(0, 1, 0);
        drawCube(10, 20, -30, 2, 0);
    });
    const std::vector<FeedbackVertex> vertices = polygonVertices(primitives);
    ASSERT_EQ(vertices.size(), 6u * 2u * 3u);  // six quads, two triangles each
    expectBox(boundsOf(vertices), 9, 19, -31, 11, 21, -29);
    for (const FeedbackVertex& v : vertices) {
        EXPECT_NEAR(v.r, 0.5f, 1e-6f);
        EXPECT_NEAR(v.g, 0.3f, 1e-6f);
        EXPECT_NEAR(v.b, 0.1f, 1e-6f);
    }
}

TEST(DrawCube, YawTurnsTheCubeAboutItsOwnCentre) {
    // A quarter turn brings the front face (+Z) round to face +X; the centre
    // stays where it was put.
    const std::vector<FeedbackPrimitive> primitives =
        captureFeedback([] { drawCube(40, 0, 0, 6, 90); });
    const std::vector<FeedbackVertex> vertices = polygonVertices(primitives);
    ASSERT_EQ(vertices.size(), 36u);
    // The box keeps its centre at x = 40, so the turn is applied in the cube's own space, before
    // the move. Turned about the world's Y axis after the move, the centre would land at z = -40.
    expectBox(boundsOf(vertices), 37, -3, -3, 43, 3, 3);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(vertices[k].x, 43, 2e-3f) << "front face vertex " << k;

    const std::vector<FeedbackVertex> turned =
        polygonVertices(captureFeedback([] { drawCube(0, 0, 0, 2, 45); }));
    // Turned by 45 degrees, the corners reach out along X to half the diagonal.
    EXPECT_NEAR(boundsOf(turned).maxX, std::sqrt(2.0f), 2e-3f);
    EXPECT_NEAR(boundsOf(turned).maxY, 1, 2e-3f);
}

TEST(DrawCube, LeavesTheCurrentMatrixAsItFoundIt) {
    makeTestContextCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    glRotatef(20, 1, 0, 0);
    const int depth = modelviewDepth();
    const std::vector<GLfloat> before = modelviewMatrix();
    drawCube(5, 6, 7, 3, 45);
    // Depth and matrix are both needed: an unmatched push would leave the matrix equal but the
    // stack one deeper. The matrix can be compared exactly since a pop brings back the saved
    // values without arithmetic.
    EXPECT_EQ(modelviewDepth(), depth);
    EXPECT_EQ(modelviewMatrix(), before);
    glLoadIdentity();
}

TEST(DrawCheckerFloor, SiteFloorIsATenByTenBoardStartingDarkAtTheMinusCorner) {
    makeTestContextCurrent();
    startGlTrace();
    drawCheckerFloor(200, 10);
    const std::vector<GlCall> calls = stopGlTrace();

    const std::vector<TracedPrimitive> primitives = tracedPrimitives(calls);
    ASSERT_EQ(primitives.size(), 1u);
    EXPECT_EQ(primitives[0].mode, GLenum(GL_QUADS));
    const std::vector<TracedVertex>& v = primitives[0].vertices;
    ASSERT_EQ(v.size(), 400u);
    EXPECT_EQ(callsNamed(calls, "glColor3f").size(), 100u);
    EXPECT_EQ(callsNamed(calls, "glNormal3f").size(), 100u);
    EXPECT_EQ(callsNamed(calls, "glVertex3d").size(), 400u);
    EXPECT_TRUE(callsNamed(calls, "glPushMatrix").empty());

    // The first tile is dark, at x -100..-80 and z -100..-80, its corners in
    // the order (x, z), (x, z + step), (x + step, z + step), (x + step, z).
    const double first[4][2] = {{-100, -100}, {-100, -80}, {-80, -80}, {-80, -100}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[k].x, first[k][0]);
        EXPECT_EQ(v[k].y, 0);
        EXPECT_EQ(v[k].z, first[k][1]);
    }
    EXPECT_FLOAT_EQ(float(v[0].r), 0.3f);

    // Tile k = 10 i + j runs along Z inside each step along X; colours
    // alternate along both axes; every tile faces up and winds
    // counter-clockwise seen from above.
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            // Tile (2, 3) is number 23 and starts at vertex 92, with corner (-60, -40), opposite
            // corner (-40, -20) and, as 2 + 3 is odd, the light shade 0.7.
            const TracedVertex* q = &v[4 * (10 * i + j)];
            const float shade = (i + j) % 2 ? 0.7f : 0.3f;
            EXPECT_NEAR(q[0].x, -100 + 20 * i, 1e-4) << "tile " << i << "," << j;
            EXPECT_NEAR(q[0].z, -100 + 20 * j, 1e-4) << "tile " << i << "," << j;
            EXPECT_NEAR(q[2].x, -80 + 20 * i, 1e-4) << "tile " << i << "," << j;
            EXPECT_NEAR(q[2].z, -80 + 20 * j, 1e-4) << "tile " << i << "," << j;
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(q[k].y, 0);
                EXPECT_FLOAT_EQ(float(q[k].r), shade);
                EXPECT_FLOAT_EQ(float(q[k].g), shade);
                EXPECT_FLOAT_EQ(float(q[k].b), shade);
                EXPECT_EQ(q[k].nx, 0);
                EXPECT_EQ(q[k].ny, 1);
                EXPECT_EQ(q[k].nz, 0);
            }
            // The Y part of the cross product of two edges from the first corner; positive means
            // facing up. For the first tile the edges are (0, 20) and (20, 20) in x and z, giving
            // 20 * 20 - 0 * 20 = 400.
            const double e1x = q[1].x - q[0].x, e1z = q[1].z - q[0].z;
            const double e2x = q[2].x - q[0].x, e2z = q[2].z - q[0].z;
            EXPECT_GT(e1z * e2x - e1x * e2z, 0) << "tile " << i << "," << j << " faces down";
        }
    }
}

TEST(DrawCheckerFloor, OtherSizesSplitTheSquareEvenly) {
    struct Case {
        float size;
        int tiles;
        float step;
    };
    // The middle case has a step that is not whole: half is 5, sixteen tiles give 96 vertices, and
    // the last tile starts at vertex 90 with 5 - 2.5 = 2.5 on both axes. With a single tile of 7
    // the last tile is also the first and starts at -3.5.
    const Case cases[] = {{30, 3, 10}, {10, 4, 2.5f}, {7, 1, 7}};
    for (const Case& c : cases) {
        const std::vector<FeedbackVertex> vertices =
            polygonVertices(captureFeedback([&] { drawCheckerFloor(c.size, c.tiles); }));
        ASSERT_EQ(vertices.size(), std::size_t(c.tiles * c.tiles * 6)) << c.size << "/" << c.tiles;
        const float half = c.size / 2;
        expectBox(boundsOf(vertices), -half, 0, -half, half, 0, half);
        // The first triangle of the last tile starts at its own (x, z) corner.
        const FeedbackVertex& last = vertices[(c.tiles * c.tiles - 1) * 6];
        EXPECT_NEAR(last.x, half - c.step, 2e-3f);
        EXPECT_NEAR(last.z, half - c.step, 2e-3f);
    }
}

TEST(DrawCheckerFloor, NoTilesGivesAnEmptyQuadBlockAndNothingElse) {
    makeTestContextCurrent();
    // Negative counts are tried as well as zero because -1 and -7 squared are positive, so a total
    // taken as tiles * tiles would draw 1 and 49 tiles.
    for (int tiles : {0, -1, -7}) {
        startGlTrace();
        drawCheckerFloor(200, tiles);
        const std::vector<GlCall> calls = stopGlTrace();
        ASSERT_EQ(calls.size(), 2u) << tiles << " tiles";
        EXPECT_EQ(calls[0].name, "glBegin");
        EXPECT_EQ(calls[0].args[0], GL_QUADS);
        EXPECT_EQ(calls[1].name, "glEnd");
    }
}

TEST(MarkFloorStencil, TurnsOnDepthAndStencilTestsThatAlwaysWriteOne) {
    makeTestContextCurrent();
    // Set to values that differ from those expected below, so each check passes only if
    // markFloorStencil changes that state itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0xff);

    markFloorStencil();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(integerState(GL_STENCIL_FUNC), GL_ALWAYS);
    EXPECT_EQ(integerState(GL_STENCIL_REF), 1);
    EXPECT_EQ(integerState(GL_STENCIL_VALUE_MASK), 1);
    EXPECT_EQ(integerState(GL_STENCIL_FAIL), GL_REPLACE);
    EXPECT_EQ(integerState(GL_STENCIL_PASS_DEPTH_FAIL), GL_REPLACE);
    EXPECT_EQ(integerState(GL_STENCIL_PASS_DEPTH_PASS), GL_REPLACE);
    EXPECT_EQ(integerState(GL_STENCIL_WRITEMASK), 1);

    drawCheckerFloor(200, 10);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
}

TEST(MarkFloorStencil, EveryFragmentWritesOneEvenWhenItFailsTheDepthTest) {
    makeTestContextCurrent();
    glViewport(0, 0, 625, 590);
    // With identity matrices, x and y from -1 to 1 fill the viewport and depth is (z + 1) / 2, so
    // a smaller z is nearer.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glClearStencil(0);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    markFloorStencil();
    // A near square on the left half, then a floor behind it over the whole
    // view: the part of the floor hidden by the square still marks the stencil.
    glDepthFunc(GL_LESS);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -0.5f);
    glVertex3f(0, -1, -0.5f);
    glVertex3f(0, 1, -0.5f);
    glVertex3f(-1, 1, -0.5f);
    glEnd();
    // The square itself has just written ones on the left half. Clearing the stencil but not the
    // depth means that a one read there later must come from the floor.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // These act on the floor in reverse order: it is scaled to 2 by 2, moved to y = -0.5, then
    // tilted so that this becomes z = 0.5. Its depth is 0.75, which loses to the square's 0.25 on
    // the left and beats the cleared 1 on the right.
    glRotatef(-90, 1, 0, 0);    // the floor's plane y = 0 faces the viewer
    glTranslatef(0, -0.5f, 0);  // and lies behind the square
    glScalef(0.01f, 1, 0.01f);
    drawCheckerFloor(200, 10);
    glFinish();

    // 9 is neither the cleared value nor the mark, so a read that stores nothing shows up. Column
    // 100 lies under the square and column 500 to the right of it.
    GLubyte hidden = 9, shown = 9;
    glReadPixels(100, 295, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &hidden);
    glReadPixels(500, 295, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &shown);
    GLfloat depth = 0;
    glReadPixels(100, 295, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_NEAR(depth, 0.25f, 1e-3f) << "the square stays in front";
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glLoadIdentity();
}
