#include "support/ViewChecks.h"

#include <gtest/gtest.h>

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
