#ifndef MOUNDRY_MACHINES_MACHINECAMERA_H
#define MOUNDRY_MACHINES_MACHINECAMERA_H

// The camera set-ups that the machines' chase and driver views share. Each
// loads the projection and then the modelview, and leaves the modelview
// matrix current.

// Projection: identity, then a perspective of `fieldOfView` degrees
// vertically, the given aspect, and the site view's clip planes (0.1 and
// 1000, see render/ClipPlanes.h).
// Modelview: identity.
void loadMachinePerspective(float fieldOfView, float aspect);

// The chase camera: 40 degrees of view, the eye at (eyeX, eyeY, eyeZ),
// pitched `pitch` degrees down and turned 20 degrees from -Z toward -X. It
// follows the machine's position only, never its heading or joints.
void loadChaseCamera(float aspect, float pitch, float eyeX, float eyeY, float eyeZ);

// The seat camera of the excavator and the trucks: 70 degrees of view, the
// eye `height` units up and `ahead` world units out from the machine origin
// (x, 0, z) along the direction `turn` degrees about +Y from world +X,
// looking level along that direction. Read from the last call back:
// 1. the last two moves together bring the point `height` above the machine
//    origin to the origin;
// 2. the turn is undone, so the machine faces world +X;
// 3. the eye moves `ahead` units out along that axis;
// 4. the view turns from -Z to look along it.
void loadSeatCamera(float aspect, float x, float z, float turn, float ahead, float height);

#endif
