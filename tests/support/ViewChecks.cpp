/*
 * Compares the camera that a machine's view set-up leaves in GL with expected numbers. The two
 * view checks run the set-up, read the matrices back with readView, and pass the result to the
 * point and lens checks. They need a current GL context and change its matrices.
 */
#include "support/ViewChecks.h"

#include "machines/Machine.h"

#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

double radians(double degrees) {
    return degrees * std::acos(-1.0) / 180;
}

}  // namespace

void expectPoint(const double (&got)[3], double x, double y, double z, double tolerance) {
    EXPECT_NEAR(got[0], x, tolerance) << "axis 0";
    EXPECT_NEAR(got[1], y, tolerance) << "axis 1";
    EXPECT_NEAR(got[2], z, tolerance) << "axis 2";
}

void expectLens(const ViewReadback& view, double fovy, double aspect, double aspectTolerance) {
    EXPECT_NEAR(view.fovy, fovy, 1e-3);
    EXPECT_NEAR(view.aspect, aspect, aspectTolerance);
    EXPECT_NEAR(view.zNear, 0.1, 1e-4);
    EXPECT_NEAR(view.zFar, 1000, 1);
    EXPECT_EQ(view.matrixMode, GL_MODELVIEW);
}

void expectChaseView(Machine& machine, float aspect, double pitch, double eyeX, double eyeY,
                     double eyeZ) {
    // Projection mode is set first, so the lens check's GL_MODELVIEW proves that the set-up itself
    // switched modes.
    glMatrixMode(GL_PROJECTION);
    machine.setupMachineView(aspect);
    const ViewReadback view = readView();
    const double down = radians(pitch), turn = radians(20);
    expectPoint(view.eye, eyeX, eyeY, eyeZ, 1e-3);
    expectPoint(view.look, -std::cos(down) * std::sin(turn), -std::sin(down),
                -std::cos(down) * std::cos(turn), 1e-5);
    expectLens(view, 40, aspect, 1e-5);
}

void expectSeatView(Machine& machine, float aspect, double turn, double ahead, double height,
                    double x, double z) {
    glMatrixMode(GL_PROJECTION);
    EXPECT_TRUE(machine.setupDriverView(aspect));
    const ViewReadback view = readView();
    const double t = radians(turn);
    // World +X turns toward -Z about +Y: a turn of 90 with ahead 2 puts the eye at (x, height, z -
    // 2).
    expectPoint(view.eye, x + ahead * std::cos(t), height, z - ahead * std::sin(t), 1e-3);
    expectPoint(view.look, std::cos(t), 0, -std::sin(t), 1e-5);
    expectPoint(view.up, 0, 1, 0, 1e-5);
    expectLens(view, 70, aspect, 1e-5);
}
