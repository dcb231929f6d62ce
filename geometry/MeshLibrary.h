#ifndef MOUNDRY_GEOMETRY_MESHLIBRARY_H
#define MOUNDRY_GEOMETRY_MESHLIBRARY_H

#include "geometry/MachineShape.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The collision library's part of the clearance: trees of a body's
// triangles, and the contacts and the least distance between two of them
// where they stand. It lives in the program's clearance module, which alone
// links the collision library and is loaded when a clearance is first
// measured or a machine's shape first read, so that a start that uses
// neither does not load it. Triangles are counted in the order their corners
// were given.
class MeshLibrary {
public:
    // Which triangles of two trees cross, and where the first pair found
    // meets: between the middles of its two triangles, in the world.
    struct Contacts {
        std::vector<std::pair<std::size_t, std::size_t>> triangles;  // (of a, of b)
        Point3 meet{0, 0, 0};
    };
    // The least distance between two trees, when it is less than the bound
    // asked for: the nearest points (world) and their triangles.
    struct Distance {
        double distance = std::numeric_limits<double>::infinity();
        Point3 nearest[2] = {};
        std::size_t triangles[2] = {};
    };

    virtual ~MeshLibrary() = default;

    // The tree of the triangles, three corners each, in the body's frame.
    virtual std::shared_ptr<const PartMesh> build(const std::vector<Point3>& corners) const = 0;
    // The pairs of crossing triangles of a standing at `poseA` and b at
    // `poseB`: every one, or no more than `most` (the search stops there).
    static constexpr std::size_t EveryContact = std::numeric_limits<std::size_t>::max();
    virtual Contacts collide(const PartMesh& a, const RigidPose& poseA, const PartMesh& b,
                             const RigidPose& poseB, std::size_t most) const = 0;
    // Their least distance, looked for only below `below`: a distance of
    // `below` or more when there is none nearer.
    virtual Distance distance(const PartMesh& a, const RigidPose& poseA, const PartMesh& b,
                              const RigidPose& poseB, double below) const = 0;
    // What two pieces' hulls settle of their least distance.
    struct HullDistance {
        // Whether `found` is the pieces' least distance below the bound, as
        // distance() gives it (within ClearanceAccuracy of the triangles' own
        // distance, and `triangles` says nothing); otherwise only distance()
        // can tell it.
        bool settled = false;
        Distance found;
        // When not settled: no two points of the pieces come nearer.
        double lowest = 0;
    };

    // The tree of a piece's triangles (MachineShape::pieces) with the convex
    // hull of its corners.
    virtual std::shared_ptr<const PartMesh> buildPiece(
        const std::vector<Point3>& corners) const = 0;
    // The least distance between two pieces built by buildPiece, looked for
    // only below `below`, from their hulls alone: far cheaper than their
    // trees, and enough nearly always.
    virtual HullDistance hullDistance(const PartMesh& a, const RigidPose& poseA, const PartMesh& b,
                                      const RigidPose& poseB, double below) const = 0;
};

// The clearance module's library, loaded on first use and kept. Throws
// std::runtime_error when the module is missing.
const MeshLibrary& meshLibrary();

// The module's one entry point.
extern "C" const MeshLibrary* moundryMeshLibrary();
using MeshLibraryEntry = const MeshLibrary* (*)();
constexpr const char* MeshLibrarySymbol = "moundryMeshLibrary";
constexpr const char* ClearanceModuleName = "moundry-clearance.so";

#endif
