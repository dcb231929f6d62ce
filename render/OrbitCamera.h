#ifndef MOUNDRY_RENDER_ORBITCAMERA_H
#define MOUNDRY_RENDER_ORBITCAMERA_H

#include "render/Quaternion.h"

class Fl_Gl_Window;

// Pulls (x, y) onto the unit arcball: inside the unit circle onto the front of
// the sphere, outside it onto the rim (pz = 0). The result has length 1.
void projectToSphere(float x, float y, float& px, float& py, float& pz);

// The mouse-driven world camera: an arcball orientation, an eye-space pan and
// a distance in front of the eye. Right-drag turns, Alt+right-drag pans, the
// wheel zooms and a right double click returns to the last set-up pose.
class OrbitCamera {
public:
    enum DragMode { Idle = 0, Rotating = 1, Panning = 2 };

    OrbitCamera();

    // The wheel's zoom steps: a notch away from the user multiplies the
    // distance by ZoomOutStep, a notch towards it by ZoomInStep. ZoomInStep
    // stays the literal 0.9090909 on purpose: the step is that number, not
    // whatever 1 / 1.1 works out to.
    static constexpr float ZoomOutStep = 1.1f;
    static constexpr float ZoomInStep = 0.9090909f;

    // Serves `display` with a view of `fieldOfView` degrees from `distance`
    // in front of the eye, no pan, and the orientation turned from identity by
    // spin(spinX, spinY, spinZ). Remembers the distance and spin vector as the
    // pose a right double click returns to.
    void setup(Fl_Gl_Window* display, float fieldOfView, float distance, float spinX, float spinY,
               float spinZ);
    // Both the committed orientation and the drag's turn back to identity.
    void resetRotation();
    // Turns the committed orientation by the unit quaternion with vector part
    // (x, y, z); a vector of length 1 or more gives a half turn.
    void spin(float x, float y, float z);
    // Loads the perspective projection, then the modelview
    // T(-panX, -panY, -distance) * R(dragRotation * rotation). Leaves GL in
    // modelview mode.
    void setProjection(bool loadIdentity);
    // Mouse press, drag, release and wheel; returns 1 when the event was used.
    // A release first moves the drag to the release point. Whatever the
    // events, the distance stays a positive normal float and the pan finite.
    int handle(int event);

    // The pointer in view coordinates: -1 to 1 across and up the view.
    void normalizedMouse(float& x, float& y) const;
    // Commits the drag's turn so far and starts a drag at (x, y), view
    // coordinates.
    void beginDrag(float x, float y);
    // Moves the drag to (x, y): the turn from the down point while rotating,
    // the pan by the new part of the movement while panning.
    void drag(float x, float y);
    // The 16 floats glMultMatrixf needs to turn the scene by the orientation shown.
    void rotationMatrix(float m[16]) const;
    // Multiplies the current matrix by rotationMatrix().
    void applyRotation() const;

    Quaternion rotation;
    Quaternion dragRotation;
    float dragStartX;
    float dragStartY;
    int dragMode;
    float lastPanX;
    float lastPanY;
    float panX;
    float panY;
    float distance;
    float startDistance;
    float fieldOfView;
    float startSpinX;
    float startSpinY;
    float startSpinZ;
    Fl_Gl_Window* display;
};

#endif
