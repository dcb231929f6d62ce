#include "render/OrbitCamera.h"

#include "render/Angles.h"
#include "render/ClipPlanes.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

void projectToSphere(float x, float y, float& px, float& py, float& pz) {
    const float s = x * x + y * y;
    if (s > 1) {
        const float k = 1 / std::sqrt(s);
        px = x * k;
        py = y * k;
        pz = 0;
    } else {
        px = x;
        py = y;
        pz = std::sqrt(1 - s);
    }
}

namespace {

// Adds the new part of a pan drag's total to one pan offset. A step whose
// total or result would leave the finite floats (a pan at an enormous
// distance, or far outside the view) is left out: the offset stays finite
// where it is, and a later step of the same drag adds what it can.
void addPanStep(float& pan, float& lastPan, float total) {
    const float next = (lastPan - total) + pan;
    if (!std::isfinite(next)) return;
    pan = next;
    lastPan = total;
}

}  // namespace

OrbitCamera::OrbitCamera()
    : dragStartX(0),
      dragStartY(0),
      dragMode(Idle),
      lastPanX(0),
      lastPanY(0),
      panX(0),
      panY(0),
      distance(20),
      startDistance(20),
      fieldOfView(40),
      startSpinX(0),
      startSpinY(0),
      startSpinZ(0),
      display(nullptr) {
}

void OrbitCamera::setup(Fl_Gl_Window* display, float fieldOfView, float distance, float spinX,
                        float spinY, float spinZ) {
    this->display = display;
    this->fieldOfView = fieldOfView;
    this->distance = distance;
    startDistance = distance;
    panX = 0;
    panY = 0;
    startSpinX = spinX;
    startSpinY = spinY;
    startSpinZ = spinZ;
    centreX = centreY = centreZ = 0;
    resetRotation();
    spin(startSpinX, startSpinY, startSpinZ);
}

void OrbitCamera::resetRotation() {
    rotation = Quaternion();
    dragRotation = Quaternion();
}

void OrbitCamera::spin(float x, float y, float z) {
    rotation = dragRotation * rotation;
    dragRotation = Quaternion();
    const float s = x * x + y * y + z * z;
    const float w = s < 1 ? std::sqrt(1 - s) : 0;
    Quaternion newq(x, y, z, w);
    newq.normalize();
    rotation = newq * rotation;
    rotation.normalize();
}

void OrbitCamera::setProjection(bool loadIdentity) {
    glMatrixMode(GL_PROJECTION);
    if (loadIdentity) glLoadIdentity();
    gluPerspective(fieldOfView, double(display->w()) / double(display->h()), NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-panX, -panY, -distance);
    applyRotation();
    if (centreX != 0 || centreY != 0 || centreZ != 0) glTranslatef(-centreX, -centreY, -centreZ);
}

void OrbitCamera::normalizedMouse(float& x, float& y) const {
    const float ex = float(Fl::event_x());
    const float ey = float(Fl::event_y());
    const float width = float(display->w());
    const float height = float(display->h());
    x = ex / width * 2 - 1;
    y = (height - ey) / height * 2 - 1;  // up is positive
}

void OrbitCamera::beginDrag(float x, float y) {
    rotation = dragRotation * rotation;
    dragRotation = Quaternion();
    dragStartX = x;
    dragStartY = y;
    lastPanX = 0;
    lastPanY = 0;
    levelAngles(levelStartYaw, levelStartPitch);
}

void OrbitCamera::drag(float x, float y) {
    if (dragMode == Rotating && levelOrbit) {
        // A whole view's width turns the site round once; a drag up tilts
        // the front of the site up, as the arcball does. The tilt stops at
        // looking straight down or straight up.
        const float halfTurn = float(Pi), quarterTurn = float(Pi / 2);
        const float pitch =
            std::clamp(levelStartPitch - (y - dragStartY) * halfTurn, -quarterTurn, quarterTurn);
        rotation = levelRotation(levelStartYaw + (x - dragStartX) * halfTurn, pitch);
        dragRotation = Quaternion();
    } else if (dragMode == Rotating) {
        // Recomputed from the down point on every step: a turn about
        // down x mouse by twice the arc between the two points.
        float dx, dy, dz, mx, my, mz;
        projectToSphere(dragStartX, dragStartY, dx, dy, dz);
        projectToSphere(x, y, mx, my, mz);
        dragRotation = Quaternion(dy * mz - dz * my, dz * mx - dx * mz, dx * my - dy * mx,
                                  dx * mx + dy * my + dz * mz);
        dragRotation.normalize();
    } else if (dragMode == Panning) {
        // Only the new part of the movement is added, scaled by the distance
        // current at this step.
        addPanStep(panX, lastPanX, (x - dragStartX) * distance);
        addPanStep(panY, lastPanY, (y - dragStartY) * distance);
    }
}

void OrbitCamera::rotationMatrix(float m[16]) const {
    // OpenGL reads the row-major matrix of the conjugate column by column,
    // which is the rotation of the orientation itself.
    (dragRotation * rotation).conjugate().toMatrix(m);
}

void OrbitCamera::applyRotation() const {
    float m[16];
    rotationMatrix(m);
    glMultMatrixf(m);
}

int OrbitCamera::handle(int event) {
    switch (event) {
    case FL_PUSH:
        dragMode = Idle;
        if (middleButtonPans && Fl::event_button() == FL_MIDDLE_MOUSE) {
            float x, y;
            normalizedMouse(x, y);
            beginDrag(x, y);
            dragMode = Panning;
            display->damage(FL_DAMAGE_CHILD);
            return 1;
        }
        if (Fl::event_button() != FL_RIGHT_MOUSE) return 0;
        if (Fl::event_clicks()) {
            setup(display, fieldOfView, startDistance, startSpinX, startSpinY, startSpinZ);
        } else {
            float x, y;
            normalizedMouse(x, y);
            beginDrag(x, y);
            dragMode = (Fl::event_state() & FL_ALT) ? Panning : Rotating;
        }
        display->damage(FL_DAMAGE_CHILD);
        return 1;
    case FL_RELEASE:
        if (dragMode == Idle) return 0;
        {
            // The toolkit merges motion events while a frame draws, so the
            // release may carry the drag's last stretch: apply it, then end.
            float x, y;
            normalizedMouse(x, y);
            drag(x, y);
        }
        display->damage(FL_DAMAGE_CHILD);
        dragMode = Idle;
        return 1;
    case FL_DRAG:
        if (dragMode == Idle) return 0;
        {
            float x, y;
            normalizedMouse(x, y);
            drag(x, y);
        }
        display->damage(FL_DAMAGE_CHILD);
        return 1;
    case FL_MOUSEWHEEL:
        // Wheel away from the user zooms out; zero counts as towards. The
        // wheel stops where the next step would leave the positive normal
        // floats, so the view can always be zoomed back.
        {
            const float zoomed = distance * (Fl::event_dy() < 0 ? ZoomOutStep : ZoomInStep);
            if (zoomed >= std::numeric_limits<float>::min() &&
                zoomed <= std::numeric_limits<float>::max() &&
                (!levelOrbit || wheelStepAllowed(zoomed)))
                distance = zoomed;
        }
        display->damage(FL_DAMAGE_CHILD);
        return 1;
    default: return 0;
    }
}

void OrbitCamera::frame(const SceneBox& box) {
    if (box.empty()) return;
    // The sphere round the box fits where its radius subtends the smaller of
    // the view's half-angles (up and across).
    const float aspect = display ? float(display->w()) / float(display->h()) : 1;
    const double halfUp = fieldOfView * Pi / 360;
    const double halfAcross = std::atan(std::tan(halfUp) * aspect);
    const double half = std::min(halfUp, halfAcross);
    const double fitted = box.radius() / (std::sin(half) * FrameFill);
    rotation = dragRotation * rotation;
    dragRotation = Quaternion();
    centreX = box.centre(0);
    centreY = box.centre(1);
    centreZ = box.centre(2);
    panX = 0;
    panY = 0;
    distance = float(std::max(fitted, double(NearestDistance)));
}

Quaternion OrbitCamera::levelRotation(float yaw, float pitch) {
    const Quaternion turn(0, std::sin(yaw / 2), 0, std::cos(yaw / 2));
    const Quaternion tilt(std::sin(pitch / 2), 0, 0, std::cos(pitch / 2));
    return tilt * turn;
}

void OrbitCamera::levelAngles(float& yaw, float& pitch) const {
    // The rows of the orientation's matrix are the eye's axes in the world:
    // the third looks back out of the view, the first points right.
    float m[16];
    (dragRotation * rotation).toMatrix(m);
    const float backX = m[8], backY = m[9], backZ = m[10];
    const float level = std::hypot(backX, backZ);
    pitch = std::atan2(backY, level);
    yaw = level > 1e-6f ? std::atan2(-backX, backZ) : std::atan2(m[2], m[0]);
}

void OrbitCamera::lookWith(const Quaternion& orientation) {
    // The pan is folded into the point turned about, so the point in the
    // middle of the view stays there as the orientation changes.
    float m[16];
    (dragRotation * rotation).toMatrix(m);
    const float x = centreX + m[0] * panX + m[4] * panY;
    const float y = centreY + m[1] * panX + m[5] * panY;
    const float z = centreZ + m[2] * panX + m[6] * panY;
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        centreX = x;
        centreY = y;
        centreZ = z;
        panX = 0;
        panY = 0;
    }
    rotation = orientation;
    dragRotation = Quaternion();
}

void OrbitCamera::planView() {
    lookWith(levelRotation(0, float(Pi / 2)));
}

void OrbitCamera::sideView() {
    float yaw, pitch;
    levelAngles(yaw, pitch);
    lookWith(levelRotation(yaw, 0));
}

bool OrbitCamera::wheelStepAllowed(float zoomed) const {
    if (zoomed < distance) return zoomed >= NearestDistance;
    if (site.empty()) return true;
    // The site's bounding sphere in eye coordinates at the new distance.
    float m[16];
    (dragRotation * rotation).toMatrix(m);
    const double sx = site.centre(0) - centreX, sy = site.centre(1) - centreY,
                 sz = site.centre(2) - centreZ;
    const double ex = m[0] * sx + m[1] * sy + m[2] * sz - panX;
    const double ey = m[4] * sx + m[5] * sy + m[6] * sz - panY;
    const double ez = m[8] * sx + m[9] * sy + m[10] * sz - zoomed;
    return std::sqrt(ex * ex + ey * ey + ez * ez) + site.radius() <= FarPlane;
}
