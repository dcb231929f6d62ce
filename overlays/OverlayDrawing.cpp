/*
 * Turns recorded joint matrices into world coordinates and passes joint axes and reach outlines to
 * an OverlayPass to draw. The camera matrix is inverted once per call, and each frame's modelview
 * is multiplied by that inverse, which cancels the camera and leaves the machine's own placement.
 * The two draw routines each fill a fresh pass and then draw it. The scale estimate works on
 * matrices handed to it and makes no GL calls.
 */
#include "overlays/OverlayDrawing.h"

#include "overlays/OverlayPass.h"
#include "overlays/ReachEnvelope.h"

#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// The inverse of a column-major 4 x 4 matrix, by Gauss-Jordan elimination
// with partial pivoting; the identity when the matrix is singular.
void invert(const float m[16], double inverse[16]) {
    // The left half starts as the matrix and the right half as the identity; the row steps that
    // turn the left into the identity turn the right into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c * 4 + r];
            a[r][c + 4] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // The largest entry left in the column is still nearly zero, so dividing by it would blow
        // up.
        if (std::fabs(a[pivot][c]) < 1e-12) {
            for (int i = 0; i < 16; ++i) inverse[i] = i % 5 == 0 ? 1 : 0;
            return;
        }
        for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        // Copied first, because the loop overwrites a[c][c] with 1 at k = c and later columns
        // would go undivided.
        const double scale = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inverse[c * 4 + r] = a[r][c + 4];
}

}  // namespace

std::vector<WorldFrame> worldFrames(const std::vector<DrawingRecord::JointFrame>& frames,
                                    const float camera[16]) {
    std::vector<WorldFrame> world;
    worldFrames(frames, camera, world);
    return world;
}

void worldFrames(const std::vector<DrawingRecord::JointFrame>& frames, const float camera[16],
                 std::vector<WorldFrame>& world) {
    double toWorld[16];
    invert(camera, toWorld);
    world.clear();
    for (const DrawingRecord::JointFrame& frame : frames) {
        // The frame's matrix in world coordinates: toWorld times modelview.
        double m[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += toWorld[k * 4 + r] * frame.modelview[c * 4 + k];
                m[c * 4 + r] = sum;
            }
        WorldFrame w;
        // Only the pointer is kept, so the name's text must outlive the world frame.
        w.joint = frame.joint;
        w.origin = {float(m[12]), float(m[13]), float(m[14])};
        for (int axis = 0; axis < 3; ++axis) {
            const double* column = m + 4 * axis;
            double length =
                std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]);
            // An axis scaled to nothing stays a zero vector instead of becoming NaN.
            if (length == 0) length = 1;
            w.axes[axis] = {float(column[0] / length), float(column[1] / length),
                            float(column[2] / length)};
        }
        world.push_back(w);
    }
}

Point3 axisEnd(const WorldFrame& frame, int axis) {
    const Point3& o = frame.origin;
    const Point3& d = frame.axes[axis];
    return {float(o.x) + JointAxisLength * float(d.x), float(o.y) + JointAxisLength * float(d.y),
            float(o.z) + JointAxisLength * float(d.z)};
}

void drawJointFrames(const std::vector<WorldFrame>& frames, const Point3* tool) {
    OverlayPass pass;
    pass.addJointFrames(frames, tool);
    pass.draw();
}

void reachLabel(float radius, const SiteUnit& unit, char (&text)[32]) {
    std::snprintf(text, sizeof text, "reach %s", unit.figure(double(radius), 1).c_str());
}

float envelopePixelsPerUnit(float x, float z, float reach, const double m[16], const double p[16],
                            const int viewport[4]) {
    // The modelview's largest scale, for a camera that scales.
    double scale = 0;
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] +
                                          m[4 * c + 2] * m[4 * c + 2]));
    // Pixels one eye unit covers at depth 1, on the larger axis: with p[0] and p[5] both 2 in an
    // 800 by 600 viewport, max(1600, 1200) / 2 = 800.
    const double pixelsAcross =
        std::max(std::fabs(p[0]) * viewport[2], std::fabs(p[5]) * viewport[3]) / 2;
    if (p[11] == 0) return float(pixelsAcross * scale);  // no perspective
    // The depth before the eye of the nearest possible point.
    const double depth = -(m[2] * x + m[6] * EnvelopeHeight + m[10] * z + m[14]) - reach * scale;
    if (depth <= 0) return std::numeric_limits<float>::infinity();
    return float(pixelsAcross * scale / depth);
}

void drawReachEnvelope(const ReachEnvelope& envelope, float x, float z, float heading,
                       float tolerancePixels) {
    OverlayPass pass;
    pass.addEnvelope(envelope, x, z, heading, tolerancePixels);
    pass.draw();
}
