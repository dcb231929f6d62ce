#include "render/Quaternion.h"

#include "support/QuaternionChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Turns v by the row-major matrix m (index 4 * row + column).
void turn(const float m[16], const float v[3], float out[3]) {
    for (int row = 0; row < 3; ++row)
        out[row] = m[4 * row] * v[0] + m[4 * row + 1] * v[1] + m[4 * row + 2] * v[2];
}

// v -> q v conj(q), the turn a quaternion stands for, through products alone.
void turnByProducts(const Quaternion& q, const float v[3], float out[3]) {
    const Quaternion turned = q * Quaternion(v[0], v[1], v[2], 0) * q.conjugate();
    out[0] = turned.x;
    out[1] = turned.y;
    out[2] = turned.z;
}

}  // namespace

TEST(Quaternion, DefaultIsTheIdentityAndComponentsKeepTheirOrder) {
    expectQuaternion(Quaternion(), 0, 0, 0, 1, 0);
    expectQuaternion(Quaternion(1, 2, 3, 4), 1, 2, 3, 4, 0);
    expectQuaternion(Quaternion(1, 2, 3, 4).conjugate(), -1, -2, -3, 4, 0);
}

TEST(Quaternion, HamiltonProductOfTheUnitAxes) {
    const Quaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    struct Case {
        Quaternion a, b;
        float x, y, z, w;
    };
    const Case cases[] = {
        {i, j, 0, 0, 1, 0},   // i j = k
        {j, i, 0, 0, -1, 0},  // j i = -k
        {j, k, 1, 0, 0, 0},   // j k = i
        {k, i, 0, 1, 0, 0},   // k i = j
        {i, i, 0, 0, 0, -1},  // i i = -1
        {Quaternion(1, 2, 3, 4), Quaternion(5, 6, 7, 8), 24, 48, 48, -6},
    };
    for (const Case& c : cases) expectQuaternion(c.a * c.b, c.x, c.y, c.z, c.w, 0);
}

TEST(Quaternion, ProductTurnsByTheRightOperandFirst) {
    const float half = std::sqrt(0.5f);
    const Quaternion aboutY(0, half, 0, half);  // a quarter turn about +Y
    const Quaternion aboutX(half, 0, 0, half);  // a quarter turn about +X
    const float v[3] = {1, 0, 0};
    float out[3];
    // +X goes to -Z about Y, then -Z goes to +Y about X.
    turnByProducts(aboutX * aboutY, v, out);
    EXPECT_NEAR(out[0], 0, 1e-6f);
    EXPECT_NEAR(out[1], 1, 1e-6f);
    EXPECT_NEAR(out[2], 0, 1e-6f);
}

TEST(Quaternion, NormalizeScalesInPlaceAndReturnsItself) {
    Quaternion q(0, 3, 0, 4);
    Quaternion& result = q.normalize();
    EXPECT_EQ(&result, &q);
    expectQuaternion(q, 0, 0.6f, 0, 0.8f);
}

TEST(Quaternion, MatrixIsTheTurnTheQuaternionStandsFor) {
    // Each case is checked against q v conj(q) on the three axes; a quaternion
    // that is not unit length gives the same turn as its unit version.
    const Quaternion cases[] = {
        Quaternion(),
        Quaternion(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)),
        Quaternion(0.2f, 0.4f, 0, 0.8944272f),
        Quaternion(1, 0, 0, 0),
        Quaternion(0.5f, -0.5f, 0.5f, 0.5f),
    };
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Quaternion& q : cases) {
        float m[16];
        q.toMatrix(m);
        for (const auto& axis : axes) {
            float byMatrix[3], byProducts[3];
            turn(m, axis, byMatrix);
            turnByProducts(q, axis, byProducts);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(byMatrix[c], byProducts[c], 1e-6f);
        }
        for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0);
        EXPECT_EQ(m[15], 1);

        float scaled[16];
        Quaternion(3 * q.x, 3 * q.y, 3 * q.z, 3 * q.w).toMatrix(scaled);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(scaled[i], m[i], 1e-6f);
    }
}

TEST(Quaternion, QuarterTurnAboutZIsRowMajor) {
    const float half = std::sqrt(0.5f);
    float m[16];
    Quaternion(0, 0, half, half).toMatrix(m);
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6f) << "element " << i;
}

TEST(Quaternion, ZeroQuaternionGivesTheIdentityMatrix) {
    float m[16];
    Quaternion(0, 0, 0, 0).toMatrix(m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1 : 0) << "element " << i;
}

// Components whose squares leave the normal floats still give the turn of
// their unit version, and a zero quaternion normalizes to the identity: no
// matrix or normalized rotation holds anything but finite numbers.
TEST(Quaternion, TinyAndHugeComponentsGiveTheTurnOfTheirUnitVersion) {
    const Quaternion cases[] = {
        Quaternion(1e-20f, 0, 0, 0),
        Quaternion(0, 3e-30f, 0, 4e-30f),
        Quaternion(1e-45f, 0, 0, 0),
        Quaternion(0, 3e30f, 0, 4e30f),
    };
    const Quaternion units[] = {
        Quaternion(1, 0, 0, 0),
        Quaternion(0, 0.6f, 0, 0.8f),
        Quaternion(1, 0, 0, 0),
        Quaternion(0, 0.6f, 0, 0.8f),
    };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        float m[16], unit[16];
        cases[c].toMatrix(m);
        units[c].toMatrix(unit);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], unit[i], 1e-6f) << "element " << i;
        Quaternion q = cases[c];
        q.normalize();
        expectQuaternion(q, units[c].x, units[c].y, units[c].z, units[c].w);
    }
    Quaternion zero(0, 0, 0, 0);
    zero.normalize();
    expectQuaternion(zero, 0, 0, 0, 1);
}
