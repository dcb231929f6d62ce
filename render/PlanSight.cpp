/*
 * Turns a ground centre and a span into matrices for a straight-down view, and maps pixels back to
 * the ground. Drawing and mouse mapping share one scale, unitsPerPixel, and one turn, toView and
 * its inverse fromView, so what is drawn and what is pointed at agree. Zooming, panning and
 * framing change only the centre and span; load passes the resulting matrices to GL. Callers must
 * give the same size and north to each call for one view.
 */
#include "render/PlanSight.h"

#include "render/Angles.h"
#include "render/OrbitCamera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The ground offset (dx, dz) from the view's middle, turned so that true
// north (north degrees clockwise from -Z seen from above) points up: its
// view x (right) and view y (up).
void toView(double dx, double dz, double north, double& right, double& up) {
    const double a = north * Pi / 180, c = std::cos(a), s = std::sin(a);
    right = c * dx + s * dz;
    up = s * dx - c * dz;
}

// The turn in toView is a reflection, so it is its own inverse and the same coefficients serve
// both ways. With north at 90, up (0, 1) gives (1, 0), which is +X.
void fromView(double right, double up, double north, double& dx, double& dz) {
    const double a = north * Pi / 180, c = std::cos(a), s = std::sin(a);
    dx = c * right + s * up;
    dz = s * right - c * up;
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to an identical NaN.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Leaves shown as it is.
void PlanSight::reset() {
    centreX = centreZ = 0;
    span = FloorSpan;
}

double PlanSight::unitsPerPixel(int width, int height) const {
    // The floor of 1 keeps a view with no width or height from dividing by zero.
    return span / std::max(1, std::min(width, height));
}

ViewProjection PlanSight::projection(int width, int height, double north) const {
    ViewProjection view{};
    // The modelview: view right and up from toView, and the height above the
    // ground towards the eye.
    const double a = north * Pi / 180, c = std::cos(a), s = std::sin(a);
    // Column-major, as GL takes it. The last column is minus the centre put through toView, which
    // brings the centre to the view's middle.
    const double m[16] = {c,
                          s,
                          0,
                          0,  // world x
                          0,
                          0,
                          1,
                          0,  // world y: towards the eye
                          s,
                          -c,
                          0,
                          0,  // world z
                          -(c * centreX + s * centreZ),
                          -(s * centreX - c * centreZ),
                          0,
                          1};
    std::copy(m, m + 16, view.modelview);
    const double perPixel = unitsPerPixel(width, height);
    const double halfWidth = perPixel * width / 2, halfHeight = perPixel * height / 2;
    const double p[16] = {
        1 / halfWidth, 0, 0, 0, 0, 1 / halfHeight, 0, 0, 0, 0, -1 / Depth, 0, 0, 0, 0, 1};
    std::copy(p, p + 16, view.projection);
    view.viewport[0] = view.viewport[1] = 0;
    view.viewport[2] = width;
    view.viewport[3] = height;
    return view;
}

void PlanSight::load(int width, int height, double north, bool loadIdentity) const {
    const ViewProjection view = projection(width, height, north);
    glMatrixMode(GL_PROJECTION);
    if (loadIdentity)
        glLoadMatrixd(view.projection);
    else
        glMultMatrixd(view.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(view.modelview);
}

Point3 PlanSight::ground(double x, double y, int width, int height, double north) const {
    const double perPixel = unitsPerPixel(width, height);
    double dx = 0, dz = 0;
    // Pixel y grows downwards and view y upwards, hence the swapped subtraction.
    fromView((x - width / 2.0) * perPixel, (height / 2.0 - y) * perPixel, north, dx, dz);
    return {centreX + dx, 0, centreZ + dz};
}

void PlanSight::zoomAbout(double x, double y, double factor, int width, int height, double north) {
    const Point3 before = ground(x, y, width, height, north);
    // At a limit the span stays put, so before equals after and the centre does not drift. The
    // factor must be above zero.
    span = std::clamp(span / factor, LeastSpan, MostSpan);
    const Point3 after = ground(x, y, width, height, north);
    centreX += before.x - after.x;
    centreZ += before.z - after.z;
}

void PlanSight::pan(double dx, double dy, int width, int height, double north) {
    const double perPixel = unitsPerPixel(width, height);
    double groundX = 0, groundZ = 0;
    // dy is negated because pixels count downwards; the centre then moves against the drag so the
    // ground follows it.
    fromView(dx * perPixel, -dy * perPixel, north, groundX, groundZ);
    centreX -= groundX;
    centreZ -= groundZ;
}

void PlanSight::frame(const SceneBox& box, int width, int height, double north) {
    if (box.empty()) return;
    centreX = box.centre(0);
    centreZ = box.centre(2);
    // The ground extent as the turned view sees it, in the view's narrower
    // side's share of the wider.
    double right = 0, up = 0, wide = 0, high = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const double x = (corner & 1 ? box.max[0] : box.min[0]) - centreX;
        const double z = (corner & 2 ? box.max[2] : box.min[2]) - centreZ;
        toView(x, z, north, right, up);
        wide = std::max(wide, 2 * std::fabs(right));
        high = std::max(high, 2 * std::fabs(up));
    }
    const double narrow = std::max(1, std::min(width, height));
    // A 180 by 90 box in 800 by 600 pixels, north 0, needs max(135, 90) = 135, and dividing by 0.9
    // gives a span of 150.
    const double needed =
        std::max(wide * narrow / std::max(1, width), high * narrow / std::max(1, height));
    span = std::clamp(needed / OrbitCamera::FrameFill, LeastSpan, MostSpan);
}

bool PlanSight::operator==(const PlanSight& other) const {
    return shown == other.shown && sameBits(centreX, other.centreX) &&
           sameBits(centreZ, other.centreZ) && sameBits(span, other.span);
}
