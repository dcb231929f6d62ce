#ifndef MOUNDRY_TESTS_SUPPORT_QUATERNIONCHECKS_H
#define MOUNDRY_TESTS_SUPPORT_QUATERNIONCHECKS_H

#include "render/Quaternion.h"

#include <gtest/gtest.h>

// Expects each component of q within `tolerance` of (x, y, z, w).
inline void expectQuaternion(const Quaternion& q, float x, float y, float z, float w,
                             float tolerance = 1e-6f) {
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

#endif
