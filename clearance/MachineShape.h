#ifndef MOUNDRY_CLEARANCE_MACHINESHAPE_H
#define MOUNDRY_CLEARANCE_MACHINESHAPE_H

#include <memory>
#include <string>
#include <vector>

class Machine;
class PartMesh;

struct Point3 {
    double x, y, z;
};

// A rigid motion: world = rotation * local + offset, the rotation's columns
// first (column-major, as GL keeps a matrix).
struct RigidPose {
    double rotation[9];
    double offset[3];

    Point3 apply(const Point3& p) const;
};

// One rigid part of a machine as it draws it: its triangles in the part's own
// frame (the frame the machine names the part in, with the machine's scale
// taken out), three points each, and the collision model built from them.
struct PartShape {
    std::string name;
    std::vector<Point3> corners;  // three per triangle
    Point3 centre;                // of the box round every corner, along the frame's axes
    Point3 halfSize;              // of that box
    double radius = 0;            // of the sphere round every corner, about the centre
    std::shared_ptr<const PartMesh> mesh;
};

// Every solid a machine draws, part by part.
//
// The picking and anything else that needs the machines' surfaces takes them
// from here rather than drawing again: SiteShapes::pose() gives, for each
// machine in list order, a PosedMachine whose part i is shape->parts[i]
// (its name, its triangles in its own frame, its tree of boxes in `mesh`)
// standing at poses[i]. PosedMachine::worldCorners(i) gives that part's
// triangles in world space, three corners each. Since a pose only moves the
// parts, a tree built once over a part's own triangles stays valid: take a
// ray into the part's frame with the inverse of poses[i] (as rayHit() does)
// instead of building trees over world-space triangles at every pose. The triangles are the ones GL
// receives from the machine's own draw(): each polygon as GL fills it, fanned
// from its first point (the outlines are convex, or seen whole from their
// first point), so nothing is approximated. Lines (the crane's cable) and
// whatever is drawn before the first part is named are left out.
class MachineShape {
public:
    // Reads the parts through GL feedback, the machine stood at the origin;
    // its parameters are as found afterwards. A GL context must be current.
    // Throws std::runtime_error when GL gives back what the machine did not
    // draw whole (a clipped or missing stream).
    static MachineShape capture(Machine& machine);

    std::vector<PartShape> parts;
};

// Where each part of the machine stands in the world now, in the order of
// MachineShape::parts: the matrices the machine names its parts with, read
// by drawing it once more in GL's feedback mode with a small buffer, so
// nothing reaches the picture. A GL context must be current; GL's state is as
// found afterwards. Throws std::logic_error when the machine names other
// parts than `shape` has.
std::vector<RigidPose> readPartPoses(Machine& machine, const MachineShape& shape);

#endif
