#include "render/OrbitCamera.h"

#include "render/ClipPlanes.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <GL/glu.h>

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
}

void OrbitCamera::drag(float x, float y) {
    if (dragMode == Rotating) {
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
                zoomed <= std::numeric_limits<float>::max())
                distance = zoomed;
        }
        display->damage(FL_DAMAGE_CHILD);
        return 1;
    default: return 0;
    }
}
