#include "machines/tracked/Excavator.h"

#include "support/DrawCapture.h"
#include "support/GlTestContext.h"
#include "support/GlTrace.h"
#include "support/MachineChecks.h"
#include "support/ViewChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double Pi = std::acos(-1.0);

// Issued primitives in drawing order, member by member.
constexpr std::size_t FirstHouseFace = 20;   // after 4 track end faces and 16 track sides
constexpr std::size_t FirstCabFace = 30;     // after 2 + 8 house faces
constexpr std::size_t FirstBoomFace = 35;    // after 2 + 3 cab faces
constexpr std::size_t FirstStickFace = 43;   // after 2 + 6 boom faces
constexpr std::size_t FirstBucketFace = 49;  // after 2 + 4 stick faces
constexpr std::size_t FirstTooth = 55;       // after 2 + 4 bucket faces
constexpr std::size_t AllFaces = 65;         // and ten teeth

struct Pose {
    float x, z, heading, spin, arm, elbow, bucket;
};

Excavator excavatorAt(const Pose& p) {
    return Excavator("Excavator", p.x, p.z, p.heading, p.spin, p.arm, p.elbow, p.bucket);
}

DrawCapture drawnAt(const Pose& pose) {
    Excavator excavator = excavatorAt(pose);
    return captureDraw([&] { excavator.draw(); });
}

std::vector<double> normalOf(const TracedPrimitive& face) {
    const TracedVertex& v = face.vertices.at(0);
    return {v.nx, v.ny, v.nz};
}

}  // namespace

TEST(Excavator, KeepsConstructorValuesInIndexOrderWithJointLabelsAndRanges) {
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    EXPECT_EQ(excavator.name, "Excavator");
    EXPECT_EQ(excavator.parameters, (std::vector<float>{70, 10, 180, 0, 45, 100, 50}));
    EXPECT_EQ(excavator.parameterNames, (std::vector<std::string>{"X", "Z", "Orientation", "Spin",
                                                                  "Arm", "Elbow", "Bucket"}));
    const std::vector<std::pair<float, float>> ranges = {
        {-100, 100}, {-100, 100}, {0, 360}, {-90, 90}, {0, 80}, {-60, 140}, {-80, 140}};
    EXPECT_EQ(excavator.parameterRanges, ranges);
}

TEST(Excavator, DropsRocksAtTheEndOfThePlainArmChain) {
    struct Case {
        const char* what;
        Pose pose;
        float x, y, z;
    };
    // Worked by hand with DEG2RAD = 0.01745: sin(180 * 0.01745) is 0.0006,
    // which pulls the start pose's z off 10.
    const Case cases[] = {
        {"start pose", {70, 10, 180, 0, 45, 100, 50}, 20.3276f, 5.7196f, 9.9706f},
        {"all joints at zero", {0, 0, 0, 0, 0, 0, 0}, 89.2f, 16.0f, 0.0f},
        {"stick and bucket folded back over the house",
         {0, 0, 0, 0, 80, -60, -80},
         -18.4810f,
         65.7802f,
         0.0f},
        {"stick folded under the boom, below the ground",
         {0, 0, 0, 0, 0, 140, 0},
         12.9197f,
         -11.7837f,
         0.0f},
        {"heading and spin add up", {0, 0, 90, -90, 0, 0, 0}, 89.2f, 16.0f, 0.0f},
        {"heading 90 points the arm to -Z", {0, 0, 90, 0, 0, 0, 0}, 0.02643f, 16.0f, -89.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Excavator excavator = excavatorAt(c.pose);
        expectToolAt(excavator, c.x, c.y, c.z, 2e-4);
    }
}

TEST(Excavator, StretchedArmReachesNinetyOnePointSixWorldUnitsAhead) {
    // All joints at 0: model X -5.5 (tracks) to 22.9 (the cutting edge and
    // teeth), Y 0 to 8.1 (the boom's top), Z -3 to 3, times 4. Heading 90
    // turns model +X to world -Z.
    struct Case {
        const char* what;
        Pose pose;
        float low[3], high[3];
    };
    const Case cases[] = {
        {"at the origin, heading 0", {0, 0, 0, 0, 0, 0, 0}, {-22, 0, -12}, {91.6f, 32.4f, 12}},
        {"at (10, -20), heading 90", {10, -20, 90, 0, 0, 0, 0}, {-2, 0, -111.6f}, {22, 32.4f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds b = receivedBounds(drawnAt(c.pose), 0, AllFaces);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.low[a], c.low[a], 1e-3) << "axis " << a;
            EXPECT_NEAR(b.high[a], c.high[a], 1e-3) << "axis " << a;
        }
    }
}

TEST(Excavator, AtRestEachMemberSitsAtTheOriginOfItsFrame) {
    // All joints at 0: each member's frame is only moved, by these model
    // offsets, before the scale of 4.
    struct Member {
        const char* what;
        std::size_t first, last;
        double offset[3];
    };
    const Member members[] = {
        {"tracks on the ground", 0, FirstHouseFace, {0, 0, 0}},
        {"house and cab 2.1 up", FirstHouseFace, FirstBoomFace, {0, 2.1, 0}},
        {"boom at house point (2, 2)", FirstBoomFace, FirstStickFace, {2, 4.1, 0}},
        {"stick at boom point (9.5, 0)", FirstStickFace, FirstBucketFace, {11.5, 4.1, 0}},
        {"bucket at stick point (7.8, 0.4)", FirstBucketFace, AllFaces, {19.3, 4.5, 0}},
    };
    const DrawCapture drawn = drawnAt({0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(drawn.issued.size(), AllFaces);
    for (const Member& m : members) {
        SCOPED_TRACE(m.what);
        const Bounds issued = issuedBounds(drawn, m.first, m.last);
        const Bounds received = receivedBounds(drawn, m.first, m.last);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(received.low[a], 4 * (issued.low[a] + m.offset[a]), 1e-3) << "axis " << a;
            EXPECT_NEAR(received.high[a], 4 * (issued.high[a] + m.offset[a]), 1e-3) << "axis " << a;
        }
    }
}

TEST(Excavator, EachJointTurnsItsMemberAndEverythingBeyondAboutItsPivot) {
    // From the all-zero pose at the origin with heading 0, one joint at a
    // time. World pivots: the boom at house point (2, 2) is model (2, 4.1);
    // the elbow turns about boom point (9.5, 0.5), model (11.5, 4.6); the
    // bucket about stick point (7.8, 0.4), model (19.3, 4.5); times 4.
    struct Case {
        const char* what;
        int parameter;
        float value;
        std::size_t firstMoved;
        bool aboutY;  // else about a line parallel to Z
        double pivotX, pivotY, degrees;
    };
    const Case cases[] = {
        {"spin turns house, cab and arm about the vertical axis", 3, 30, FirstHouseFace, true, 0, 0,
         30},
        {"arm raises boom, stick and bucket", 4, 30, FirstBoomFace, false, 8, 16.4, 30},
        {"elbow folds stick and bucket down", 5, 40, FirstStickFace, false, 46, 18.4, -40},
        {"bucket curls the bucket and teeth down", 6, 50, FirstBucketFace, false, 77.2, 18.0, -50},
    };
    const Pose zero = {0, 0, 0, 0, 0, 0, 0};
    const DrawCapture rest = drawnAt(zero);
    ASSERT_EQ(rest.issued.size(), AllFaces);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Excavator excavator = excavatorAt(zero);
        excavator.parameters[c.parameter] = c.value;
        const DrawCapture moved = captureDraw([&] { excavator.draw(); });
        ASSERT_EQ(moved.received.size(), rest.received.size());
        const double a = c.degrees * Pi / 180, cs = std::cos(a), sn = std::sin(a);
        for (std::size_t i = 0; i < rest.received.size(); ++i) {
            const FeedbackVertex& from = rest.received[i];
            double x = from.x, y = from.y, z = from.z;
            if (i >= rest.firstReceived[c.firstMoved]) {
                if (c.aboutY) {
                    x = cs * from.x + sn * from.z;
                    z = -sn * from.x + cs * from.z;
                } else {
                    x = c.pivotX + cs * (from.x - c.pivotX) - sn * (from.y - c.pivotY);
                    y = c.pivotY + sn * (from.x - c.pivotX) + cs * (from.y - c.pivotY);
                }
            }
            const FeedbackVertex& to = moved.received[i];
            ASSERT_NEAR(to.x, x, 2e-3) << "vertex " << i;
            ASSERT_NEAR(to.y, y, 2e-3) << "vertex " << i;
            ASSERT_NEAR(to.z, z, 2e-3) << "vertex " << i;
        }
    }
}

TEST(Excavator, UndercarriageIsOliveAndEverythingAboveYellowAllByGlColor3d) {
    const DrawCapture drawn = drawnAt({70, 10, 180, 0, 45, 100, 50});
    ASSERT_EQ(drawn.issued.size(), AllFaces);
    for (std::size_t i = 0; i < AllFaces; ++i) {
        const bool track = i < FirstHouseFace;
        const double expected[3] = {track ? 0.3 : 1.0, track ? 0.3 : 1.0, track ? 0.2 : 0.0};
        for (const TracedVertex& v : drawn.issued[i].vertices) {
            ASSERT_EQ(v.r, expected[0]) << "face " << i;
            ASSERT_EQ(v.g, expected[1]) << "face " << i;
            ASSERT_EQ(v.b, expected[2]) << "face " << i;
        }
    }
    EXPECT_TRUE(callsNamed(drawn.calls, "glColor3f").empty());
}

TEST(Excavator, ChamfersAndCabBackFaceTheSinesOfPlainNumbersInRadians) {
    // Edge directions N0..N7 use sin 45 = 0.8509 and cos 45 = 0.5253 (the
    // radian values), at length 3.
    const double s = 3 * 0.850904, c = 3 * 0.525322;
    const double normals[8][2] = {{0, -3}, {-s, -c}, {-3, 0}, {-s, c},
                                  {0, 3},  {s, c},   {3, 0},  {s, -c}};
    const DrawCapture drawn = drawnAt({0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(drawn.issued.size(), AllFaces);

    // End faces: right outer and inner, left outer and inner, all of K0..K8.
    const double endZ[4] = {3, 1.5, -3, -1.5}, endNormal[4] = {3, -3, -3, 3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn.issued[k].vertices.size(), 9u);
        EXPECT_EQ(drawn.issued[k].vertices[0].z, endZ[k]);
        EXPECT_EQ(normalOf(drawn.issued[k]), (std::vector<double>{0, 0, endNormal[k]}));
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const TracedPrimitive& right = drawn.issued[4 + 2 * i];
        const TracedPrimitive& left = drawn.issued[5 + 2 * i];
        const TracedPrimitive& house = drawn.issued[FirstHouseFace + 2 + i];
        for (const TracedPrimitive* face : {&right, &left, &house}) {
            EXPECT_NEAR(normalOf(*face)[0], normals[i][0], 1e-4);
            EXPECT_NEAR(normalOf(*face)[1], normals[i][1], 1e-4);
            EXPECT_EQ(normalOf(*face)[2], 0);
        }
        EXPECT_EQ(right.vertices[0].z, 1.5);
        EXPECT_EQ(right.vertices[1].z, 3);
        EXPECT_EQ(left.vertices[0].z, -1.5);
        EXPECT_EQ(left.vertices[1].z, -3);
    }
    // The cab's sloped back faces (-cos 65, sin 65) = (0.5625, 0.8268), its
    // roof up and its front ahead.
    const double cabNormals[3][2] = {{3 * 0.562454, 3 * 0.826829}, {0, 3}, {3, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(normalOf(drawn.issued[FirstCabFace + 2 + i])[0], cabNormals[i][0], 1e-4)
            << "cab side " << i;
        EXPECT_NEAR(normalOf(drawn.issued[FirstCabFace + 2 + i])[1], cabNormals[i][1], 1e-4)
            << "cab side " << i;
    }
}

TEST(Excavator, MembersCloseTheirOutlinesExceptCabBottomAndBucketMouth) {
    // Each member: two end faces (the first facing away from the second),
    // then its sides in outline order from the first z to the second.
    struct Member {
        const char* what;
        std::size_t first;
        std::size_t endPoints, sides;
        double zFirst, zSecond, endNormal;
        double sideNormal[3];  // NaN where the sides carry edge directions
    };
    const double nan = std::nan("");
    const Member members[] = {
        {"house", FirstHouseFace, 9, 8, 2.5, -2.5, 3, {nan, nan, nan}},
        {"cab, open at the bottom", FirstCabFace, 4, 3, -2.5, -0.5, -3, {nan, nan, nan}},
        {"boom", FirstBoomFace, 7, 6, 0.5, -0.5, 3, {0, 3, 0}},
        {"stick", FirstStickFace, 4, 4, 0.5, -0.5, 3, {0, 3, 0}},
        {"bucket, open at the mouth", FirstBucketFace, 5, 4, 1, -1, 3, {0, 3, 0}},
    };
    const DrawCapture drawn = drawnAt({0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(drawn.issued.size(), AllFaces);
    for (const Member& m : members) {
        SCOPED_TRACE(m.what);
        const TracedPrimitive& capFirst = drawn.issued[m.first];
        const TracedPrimitive& capSecond = drawn.issued[m.first + 1];
        EXPECT_EQ(capFirst.vertices.size(), m.endPoints);
        EXPECT_EQ(capSecond.vertices.size(), m.endPoints);
        EXPECT_EQ(capFirst.vertices[0].z, m.zFirst);
        EXPECT_EQ(capSecond.vertices[0].z, m.zSecond);
        EXPECT_EQ(normalOf(capFirst), (std::vector<double>{0, 0, m.endNormal}));
        EXPECT_EQ(normalOf(capSecond), (std::vector<double>{0, 0, -m.endNormal}));
        for (std::size_t i = 0; i < m.sides; ++i) {
            const TracedPrimitive& side = drawn.issued[m.first + 2 + i];
            ASSERT_EQ(side.vertices.size(), 4u);
            // Edge i runs from end-face point i to point i + 1.
            EXPECT_EQ(side.vertices[0].x, capFirst.vertices[i].x) << "side " << i;
            EXPECT_EQ(side.vertices[0].y, capFirst.vertices[i].y) << "side " << i;
            const TracedVertex& next = capFirst.vertices[(i + 1) % m.endPoints];
            EXPECT_EQ(side.vertices[2].x, next.x) << "side " << i;
            EXPECT_EQ(side.vertices[2].y, next.y) << "side " << i;
            EXPECT_EQ(side.vertices[0].z, m.zFirst) << "side " << i;
            EXPECT_EQ(side.vertices[1].z, m.zSecond) << "side " << i;
            if (!std::isnan(m.sideNormal[0])) {
                EXPECT_EQ(normalOf(side), std::vector<double>(m.sideNormal, m.sideNormal + 3))
                    << "side " << i;
            }
        }
    }

    // Ten teeth, one triangle each, 0.2 wide, hanging from the cutting edge,
    // at exactly these depths (not -1 + 0.1 i, which misses -0.4 and others
    // in the last bit).
    const double toothZ[21] = {-1.0, -0.9, -0.8, -0.7, -0.6, -0.5, -0.4, -0.3, -0.2, -0.1, 0.0,
                               0.1,  0.2,  0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1.0};
    for (std::size_t j = 0; j < 10; ++j) {
        SCOPED_TRACE(j);
        const TracedPrimitive& tooth = drawn.issued[FirstTooth + j];
        EXPECT_EQ(tooth.mode, GLenum(GL_TRIANGLES));
        ASSERT_EQ(tooth.vertices.size(), 3u);
        EXPECT_EQ(normalOf(tooth), (std::vector<double>{0, 3, 0}));
        const double y[3] = {-0.1, -0.5, -0.1};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(tooth.vertices[k].x, 3.6);
            EXPECT_EQ(tooth.vertices[k].y, y[k]);
            EXPECT_EQ(tooth.vertices[k].z, toothZ[2 * j + k]);
        }
    }
}

TEST(Excavator, DrawLeavesTheModelviewAsItFoundIt) {
    Excavator excavator("Excavator", 70, 10, 180, 20, 45, 100, 50);
    // Five members, each pushing once for itself and once around the next
    // member, except the bucket at the end of the chain.
    expectDrawLeavesModelviewAsFound([&] { excavator.draw(); }, 9);
}

TEST(Excavator, ChaseViewFollowsPositionButNeverHeadingOrJoints) {
    // From (X + 35, 60, Z + 110), 15 degrees down, turned 20 degrees from -Z
    // toward -X, under a 40 degree perspective.
    const Pose poses[] = {
        {0, 0, 0, 0, 0, 0, 0}, {70, 10, 180, 0, 45, 100, 50}, {-40, -90, 300, -60, 80, -60, 140}};
    makeTestContextCurrent();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.heading);
        Excavator excavator = excavatorAt(pose);
        expectChaseView(excavator, 1.25f, 15, pose.x + 35.0, 60, pose.z + 110.0);
    }
}

TEST(Excavator, DriverViewTurnsWithHeadingAndSpinTwentyUnitsOutAlongTheHouse) {
    // The eye at (X + 20 cos t, 20, Z - 20 sin t), looking level along
    // (cos t, 0, -sin t), with t = heading + spin, whatever the arm.
    const Pose poses[] = {
        {0, 0, 0, 0, 0, 0, 0},         {0, 0, 90, -90, 45, 100, 50},
        {70, 10, 180, 0, 45, 100, 50}, {-30, 40, 30, 45, 80, -60, -80},
        {5, -5, 350, 60, 0, 140, 0},
    };
    makeTestContextCurrent();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.heading + pose.spin);
        Excavator excavator = excavatorAt(pose);
        expectSeatView(excavator, 0.75f, pose.heading + pose.spin, 20, 20, pose.x, pose.z);
    }
}
