#ifndef MOUNDRY_POSE_TOOLDRAG_H
#define MOUNDRY_POSE_TOOLDRAG_H

#include "pose/ToolPoseSolver.h"
#include "pose/WorldCameraView.h"

#include <optional>
#include <vector>

class Machine;

// One drag of a machine's tool point, from press to release. The target
// moves in a plane through the tool point at the press: the horizontal one,
// or the vertical one that faces the camera. Each move of the pointer solves
// the joints on from where they stand, so they follow smoothly; the release
// gives the change as one edit.
class ToolDrag {
public:
    enum Plane { Horizontal, FacingCamera };

    // How far the marker's three arms reach from the target, in world units.
    static constexpr float MarkerSize = 3;

    // Starts the drag of `machine`'s tool point, at `tool`. `view` is the
    // camera's line of sight, which the facing plane is turned to.
    ToolDrag(Machine& machine, Point3 tool, Plane plane, const ViewRay& view);

    // The pointer moved along `ray`: the target goes where the ray meets the
    // plane and the joints follow. A ray that misses the plane (parallel to
    // it, or meeting it behind the eye) leaves everything as it is. Returns
    // whether the machine's pose changed.
    bool moveTo(const ViewRay& ray);

    // Where `ray` meets the plane through `point` with this normal, or
    // nothing when it runs parallel to it or meets it behind its origin.
    static std::optional<Point3> meet(const ViewRay& ray, Point3 point, const Point3& normal);

    // Draws the target's marker, and a line from it to the tool point when
    // they differ, over the view (the world camera's modelview current),
    // leaving GL's state as it found it.
    void draw() const;

    Machine& machine;
    const std::vector<float> before;  // the machine's parameters at the press
    Point3 target;
    Point3 tool;  // where the tool point is now

private:
    const Point3 pressed;  // the tool point at the press, in the plane
    Point3 normal;
};

#endif
