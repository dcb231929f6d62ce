#include "render/ProfilePrism.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"
#include "support/MachineChecks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A 2 x 1 rectangle, the same with its first point repeated at the end, and
// side normals that differ edge by edge so a side drawn with the wrong
// normal shows.
constexpr double BoxX[] = {0, 0, 2, 2};
constexpr double BoxY[] = {0, 1, 1, 0};
constexpr double RepeatX[] = {0, 0, 2, 2, 0};
constexpr double RepeatY[] = {0, 1, 1, 0, 0};
constexpr double FourNormalX[] = {-1, 0, 1, 0.5};
constexpr double FourNormalY[] = {0, 1, 0, -0.5};
constexpr double ThreeNormalX[] = {-1, 0, 1};
constexpr double ThreeNormalY[] = {0, 1, 0};

struct PartCase {
    const char* what;
    ProfileOutline outline;
    DepthRange depth;
    SideOrder order;
    std::vector<std::pair<int, int>> edges;  // the outline edge of each side, in order
};

}  // namespace

TEST(PrismPart, DrawsBothFacesThenOneSidePerNormalInItsVertexOrder) {
    const double d = 0.7;
    const std::vector<PartCase> cases = {
        {"as many normals as points: the last side closes back to the first point",
         ProfileOutline(BoxX, BoxY, FourNormalX, FourNormalY),
         {d, -d},
         SideOrder::SecondDepthFirst,
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"the same, corners at the first depth first",
         ProfileOutline(BoxX, BoxY, FourNormalX, FourNormalY),
         {d, -d},
         SideOrder::FirstDepthFirst,
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"fewer normals than points: the last edge stays open",
         ProfileOutline(BoxX, BoxY, ThreeNormalX, ThreeNormalY),
         {d, -d},
         SideOrder::SecondDepthFirst,
         {{0, 1}, {1, 2}, {2, 3}}},
        {"the last point repeats the first: no extra closing side",
         ProfileOutline(RepeatX, RepeatY, FourNormalX, FourNormalY),
         {d, -d},
         SideOrder::FirstDepthFirst,
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"no normals: the two faces only",
         ProfileOutline(BoxX, BoxY),
         {d, -d},
         SideOrder::FirstDepthFirst,
         {}},
        {"the first face nearer -Z than the second, off the middle",
         ProfileOutline(BoxX, BoxY, ThreeNormalX, ThreeNormalY),
         {-2.5, -0.5},
         SideOrder::FirstDepthFirst,
         {{0, 1}, {1, 2}, {2, 3}}},
        {"the same, corners at the second depth first",
         ProfileOutline(BoxX, BoxY, ThreeNormalX, ThreeNormalY),
         {-2.5, -0.5},
         SideOrder::SecondDepthFirst,
         {{0, 1}, {1, 2}, {2, 3}}},
    };
    const double length = 3;
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeTestContextCurrent();
        startGlTrace();
        drawPrismPart({c.outline, c.depth, c.order, length});
        const std::vector<TracedPrimitive> prims = tracedPrimitives(stopGlTrace());
        ASSERT_EQ(prims.size(), 2 + c.edges.size());

        // The two faces: every point in table order, at the first depth then
        // at the second, each with the normal of the given length that points
        // away from the other face.
        const double away = c.depth.first > c.depth.second ? length : -length;
        for (int face = 0; face < 2; ++face) {
            const double z = face == 0 ? c.depth.first : c.depth.second;
            const TracedPrimitive& p = prims[face];
            EXPECT_EQ(p.mode, GLenum(GL_POLYGON));
            ASSERT_EQ(int(p.vertices.size()), c.outline.count);
            for (int i = 0; i < c.outline.count; ++i) {
                expectTracedVertex(p.vertices[i], c.outline.x[i], c.outline.y[i], z);
                EXPECT_EQ(p.vertices[i].nz, face == 0 ? away : -away);
            }
        }

        // Each side: (Pi, first), (Pi, second), (Pj, second), (Pj, first),
        // where "first" is the depth the side order lists first.
        const bool firstFirst = c.order == SideOrder::FirstDepthFirst;
        const double first = firstFirst ? c.depth.first : c.depth.second;
        const double second = firstFirst ? c.depth.second : c.depth.first;
        for (std::size_t s = 0; s < c.edges.size(); ++s) {
            const TracedPrimitive& p = prims[2 + s];
            const int i = c.edges[s].first, j = c.edges[s].second;
            EXPECT_EQ(p.mode, GLenum(GL_POLYGON));
            ASSERT_EQ(p.vertices.size(), 4u);
            expectTracedVertex(p.vertices[0], c.outline.x[i], c.outline.y[i], first);
            expectTracedVertex(p.vertices[1], c.outline.x[i], c.outline.y[i], second);
            expectTracedVertex(p.vertices[2], c.outline.x[j], c.outline.y[j], second);
            expectTracedVertex(p.vertices[3], c.outline.x[j], c.outline.y[j], first);
            EXPECT_DOUBLE_EQ(p.vertices[0].nx, length * c.outline.normalX[s]);
            EXPECT_DOUBLE_EQ(p.vertices[0].ny, length * c.outline.normalY[s]);
            EXPECT_EQ(p.vertices[0].nz, 0);
        }
    }
}
