#ifndef MOUNDRY_GEOMETRY_MACHINESHAPE_H
#define MOUNDRY_GEOMETRY_MACHINESHAPE_H

#include "render/Point3.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Machine;
class PartMesh;

// A rigid motion: world = rotation * local + offset, the rotation's columns
// first (column-major, as GL keeps a matrix).
struct RigidPose {
    double rotation[9];
    double offset[3];

    Point3 apply(const Point3& p) const;
};

// One named part of a machine as it draws it: its triangles, three points
// each, in the frame of the body it moves with (see BodyShape), with the
// machine's scale taken out.
struct PartShape {
    std::string name;
    std::size_t body = 0;         // in MachineShape::bodies
    std::vector<Point3> corners;  // three per triangle
};

// What moves as one: a part and the parts that ride with it (the chassis
// and its wheels), in that part's frame. Its triangles are the parts' in
// their order, held in the collision library's tree, built once.
struct BodyShape {
    std::size_t frame = 0;            // the part whose frame the body is in
    std::vector<std::size_t> owners;  // the part each triangle of the tree is of
    Point3 centre{0, 0, 0};           // of the box round every corner, along the frame's axes
    Point3 halfSize{0, 0, 0};         // of that box
    double radius = 0;                // of the sphere round every corner, about the centre
    std::shared_ptr<const PartMesh> mesh;
};

// One connected piece of a part: triangles that share corners (a prism, a
// wheel's tyre with its rims, a hub), in the frame of the part's body; the
// clearance measures between pieces, nearest first.
struct PieceShape {
    std::size_t part = 0;                  // in MachineShape::parts
    Point3 centre{0, 0, 0};                // of the box round its corners, in the body's frame
    double radius = 0;                     // of the sphere round every corner, about the centre
    std::shared_ptr<const PartMesh> mesh;  // with its hull (MeshLibrary::buildPiece)
};

// Every solid a machine draws, part by part. The triangles are the ones GL
// receives from the machine's own draw(): each polygon as GL fills it, fanned
// from its first point (the outlines are convex, or seen whole from their
// first point), so nothing is approximated. Lines (the crane's cable) and
// whatever is drawn before the first part is named are left out.
//
// The picking and anything else that needs the machines' surfaces takes them
// from here rather than drawing again: SiteShapes::pose() gives, for each
// machine in list order, a PosedMachine whose part i is shape->parts[i]
// standing at poses[i]; PosedMachine::worldCorners(i) gives that part's
// triangles in world space, three corners each. Since a pose only moves the
// bodies, a tree built once over a body's own triangles stays valid: take a
// ray into the body's frame with the inverse of its pose (as rayHit() does)
// rather than building trees over world-space triangles at every pose.
class MachineShape {
public:
    // Reads the parts through GL feedback, the machine stood at the origin;
    // its parameters are as found afterwards. A GL context must be current.
    // Throws std::runtime_error when GL gives back what the machine did not
    // draw whole (a clipped or missing stream).
    static MachineShape capture(Machine& machine);

    std::vector<PartShape> parts;  // in the order the machine names them
    std::vector<BodyShape> bodies;
    std::vector<PieceShape> pieces;  // part by part
};

// Where each part of the machine stands in the world now, in the order of
// MachineShape::parts (a part riding with another is given its body's pose):
// the matrices the machine names its parts with, read by drawing it once
// more with a framebuffer that GL cannot draw into bound, so nothing reaches
// the picture and GL refuses every primitive at once. A GL context must be
// current; GL's state is as found afterwards. Throws std::logic_error when
// the machine names other parts than `shape` has.
std::vector<RigidPose> readPartPoses(Machine& machine, const MachineShape& shape);

#endif
