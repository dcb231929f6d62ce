#ifndef MOUNDRY_RENDER_ORBITCAMERA_H
#define MOUNDRY_RENDER_ORBITCAMERA_H

#include "render/Quaternion.h"
#include "render/SceneBox.h"

class Fl_Gl_Window;

// Pulls (x, y) onto the unit arcball: inside the unit circle onto the front of
// the sphere, outside it onto the rim (pz = 0). The result has length 1.
void projectToSphere(float x, float y, float& px, float& py, float& pz);

// The mouse-driven world camera: an arcball orientation, an eye-space pan and
// a distance in front of the eye. Right-drag turns, Alt+right-drag pans, the
// wheel zooms and a right double click returns to the last set-up pose.
//
// Beyond that, each off until the view asks for it: a middle drag that pans
// as Alt+right-drag does, a level orbit that turns about the vertical and
// tilts but never rolls (with limits on the wheel), framing a box, and the
// plan and level side views. Framing moves the point the camera turns about
// off the world origin; until then the camera is exactly the one above.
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

    // The level orbit's limits on the wheel: zooming out stops where the
    // farthest point of `site` would pass the far plane, zooming in where the
    // eye would come nearer than NearestDistance to the point it turns about.
    static constexpr float NearestDistance = 2;
    // A framed box's sphere fills this share of the view's narrower side.
    static constexpr float FrameFill = 0.9f;
    // Looks at the middle of `box` from where its bounding sphere fits the
    // view, turning about that middle from now on; the orientation stays. An
    // empty box changes nothing.
    void frame(const SceneBox& box);
    // The level orientation turned `yaw` about the vertical and tilted
    // `pitch` down towards the ground (radians; a pitch of pi / 2 looks
    // straight down with -Z, north, at the top of the view).
    static Quaternion levelRotation(float yaw, float pitch);
    // The turn and tilt of the orientation shown, its roll left out.
    void levelAngles(float& yaw, float& pitch) const;
    // Looks at the point now in the middle of the view with a level
    // orientation: the plan view from above (V), or level from the side it
    // is seen from now (Shift+V). The distance stays.
    void planView();
    void sideView();
    // Whether a wheel step to `zoomed` stays inside the level orbit's limits.
    bool wheelStepAllowed(float zoomed) const;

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

    bool middleButtonPans = false;  // a middle drag pans
    bool levelOrbit = false;        // right-drag turns level instead of the arcball
    // The world point the camera turns about, the origin until a framing.
    float centreX = 0;
    float centreY = 0;
    float centreZ = 0;
    // What the level orbit's wheel keeps inside the far plane.
    SceneBox site;

private:
    // Looks at the point in the middle of the view, at `distance`, turned
    // to `orientation`.
    void lookWith(const Quaternion& orientation);
    float levelStartYaw = 0;
    float levelStartPitch = 0;
};

#endif
