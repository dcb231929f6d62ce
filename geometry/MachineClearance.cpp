#include "geometry/MachineClearance.h"

#include "geometry/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double distanceOf(const Point3& a, const Point3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The box along the world's axes round a posed body's box.
struct WorldBox {
    Point3 centre, halfSize;
};

WorldBox worldBox(const BodyShape& part, const RigidPose& pose) {
    const double* r = pose.rotation;
    const Point3& h = part.halfSize;
    return {pose.apply(part.centre),
            {std::fabs(r[0]) * h.x + std::fabs(r[3]) * h.y + std::fabs(r[6]) * h.z,
             std::fabs(r[1]) * h.x + std::fabs(r[4]) * h.y + std::fabs(r[7]) * h.z,
             std::fabs(r[2]) * h.x + std::fabs(r[5]) * h.y + std::fabs(r[8]) * h.z}};
}

// How near two bodies can come, by their spheres and their world boxes.
double lowestDistance(const BodyShape& a, const WorldBox& boxA, const BodyShape& b,
                      const WorldBox& boxB) {
    const double spheres = distanceOf(boxA.centre, boxB.centre) - a.radius - b.radius;
    const double gaps[3] = {
        std::fabs(boxA.centre.x - boxB.centre.x) - boxA.halfSize.x - boxB.halfSize.x,
        std::fabs(boxA.centre.y - boxB.centre.y) - boxA.halfSize.y - boxB.halfSize.y,
        std::fabs(boxA.centre.z - boxB.centre.z) - boxA.halfSize.z - boxB.halfSize.z};
    double boxes = 0;
    for (double gap : gaps)
        if (gap > 0) boxes += gap * gap;
    return std::max(spheres, std::sqrt(boxes));
}

// One pair of bodies and how near their spheres and boxes allow them to come.
struct Candidate {
    std::size_t a, b;
    double lowest;
};

// The two machines' bodies where they stand.
struct PosedBodies {
    std::vector<const RigidPose*> places;
    std::vector<WorldBox> boxes;

    explicit PosedBodies(const PosedMachine& machine) {
        for (const BodyShape& body : machine.shape->bodies) {
            const RigidPose& pose = machine.poses[body.frame];
            places.push_back(&pose);
            boxes.push_back(worldBox(body, pose));
        }
    }
};

// One pair of pieces and how near they can come, by the spheres round them
// or their hulls.
struct PieceCandidate {
    std::size_t a, b;
    double lowest;
};

bool nearerFirst(const PieceCandidate& x, const PieceCandidate& y) {
    return x.lowest < y.lowest;
}

}  // namespace

std::vector<Point3> PosedMachine::worldCorners(std::size_t part) const {
    std::vector<Point3> corners;
    corners.reserve(shape->parts[part].corners.size());
    for (const Point3& corner : shape->parts[part].corners)
        corners.push_back(poses[part].apply(corner));
    return corners;
}

Clearance clearanceBetween(const PosedMachine& a, const PosedMachine& b, double below,
                           ClashParts clashParts) {
    const std::vector<BodyShape>& bodiesA = a.shape->bodies;
    const std::vector<BodyShape>& bodiesB = b.shape->bodies;
    const PosedBodies placedA(a), placedB(b);
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < bodiesA.size(); ++i)
        for (std::size_t j = 0; j < bodiesB.size(); ++j)
            if (bodiesA[i].mesh && bodiesB[j].mesh)
                candidates.push_back(
                    {i, j,
                     lowestDistance(bodiesA[i], placedA.boxes[i], bodiesB[j], placedB.boxes[j])});

    Clearance clearance;
    clearance.distance = std::numeric_limits<double>::infinity();
    const MeshLibrary& library = meshLibrary();

    // Every pair of bodies whose surfaces cross or touch, in the machines'
    // own order; the parts named are the first pair of parts found there.
    const bool firstOnly = clashParts == ClashParts::First;
    for (const Candidate& c : candidates) {
        if (c.lowest > 0) continue;
        if (firstOnly && clearance.clash) break;
        const MeshLibrary::Contacts contacts =
            library.collide(*bodiesA[c.a].mesh, *placedA.places[c.a], *bodiesB[c.b].mesh,
                            *placedB.places[c.b], firstOnly ? 1 : MeshLibrary::EveryContact);
        if (contacts.triangles.empty()) continue;
        const std::size_t none = std::numeric_limits<std::size_t>::max();
        std::pair<std::size_t, std::size_t> first{none, none};
        for (const auto& [triangleA, triangleB] : contacts.triangles) {
            const std::pair<std::size_t, std::size_t> parts{bodiesA[c.a].owners[triangleA],
                                                            bodiesB[c.b].owners[triangleB]};
            first = std::min(first, parts);
            clearance.clashing[0].push_back(parts.first);
            clearance.clashing[1].push_back(parts.second);
        }
        if (!clearance.clash) {
            // Where they meet: between the middles of the first two
            // triangles found crossing.
            clearance.nearest[0] = clearance.nearest[1] = contacts.meet;
            clearance.clash = true;
            clearance.distance = 0;
            clearance.parts[0] = a.shape->parts[first.first].name;
            clearance.parts[1] = b.shape->parts[first.second].name;
        }
    }
    if (clearance.clash) {
        for (std::vector<std::size_t>& parts : clearance.clashing) {
            std::sort(parts.begin(), parts.end());
            parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
        }
        return clearance;
    }

    // The nearest pair of pieces: taken nearest first by the spheres round
    // them, each looked at only for what lies nearer than the least distance
    // found yet. Their hulls settle nearly every pair; the few that need
    // their trees searched wait until every hull has been asked, nearest
    // first by what their hulls bound, so that the searches, far dearer,
    // look below a least distance already near the end (a wheel's rim
    // facing a dozer's push arms from afar, whose spheres say little).
    const std::vector<PieceShape>& piecesA = a.shape->pieces;
    const std::vector<PieceShape>& piecesB = b.shape->pieces;
    std::vector<PieceCandidate> pairs;
    pairs.reserve(piecesA.size() * piecesB.size());
    for (std::size_t i = 0; i < piecesA.size(); ++i)
        for (std::size_t j = 0; j < piecesB.size(); ++j) {
            const Point3 centreA = a.poses[piecesA[i].part].apply(piecesA[i].centre);
            const Point3 centreB = b.poses[piecesB[j].part].apply(piecesB[j].centre);
            pairs.push_back(
                {i, j, distanceOf(centreA, centreB) - piecesA[i].radius - piecesB[j].radius});
        }
    std::stable_sort(pairs.begin(), pairs.end(), nearerFirst);
    double least = std::min(below, std::numeric_limits<double>::max());
    const auto take = [&](const PieceCandidate& c, const MeshLibrary::Distance& found) {
        if (!(found.distance < least)) return;
        least = found.distance;
        clearance.distance = std::max(found.distance, 0.0);
        clearance.nearest[0] = found.nearest[0];
        clearance.nearest[1] = found.nearest[1];
        clearance.parts[0] = a.shape->parts[piecesA[c.a].part].name;
        clearance.parts[1] = b.shape->parts[piecesB[c.b].part].name;
    };
    std::vector<PieceCandidate> unsettled;
    for (const PieceCandidate& c : pairs) {
        if (c.lowest >= least) break;
        const PieceShape& pieceA = piecesA[c.a];
        const PieceShape& pieceB = piecesB[c.b];
        const MeshLibrary::HullDistance hull = library.hullDistance(
            *pieceA.mesh, a.poses[pieceA.part], *pieceB.mesh, b.poses[pieceB.part], least);
        if (hull.settled)
            take(c, hull.found);
        else
            unsettled.push_back({c.a, c.b, std::max(c.lowest, hull.lowest)});
    }
    std::stable_sort(unsettled.begin(), unsettled.end(), nearerFirst);
    for (const PieceCandidate& c : unsettled) {
        if (c.lowest >= least) break;
        const PieceShape& pieceA = piecesA[c.a];
        const PieceShape& pieceB = piecesB[c.b];
        take(c, library.distance(*pieceA.mesh, a.poses[pieceA.part], *pieceB.mesh,
                                 b.poses[pieceB.part], least));
    }
    // Surfaces that only touch, which the collision test may pass over.
    clearance.clash = clearance.distance <= 0;
    return clearance;
}

namespace {

// The ray's parameter where it meets the triangle, or a negative number.
double rayTriangle(const Point3& o, const Point3& d, const Point3& a, const Point3& b,
                   const Point3& c) {
    const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double p[3] = {d.y * e2[2] - d.z * e2[1], d.z * e2[0] - d.x * e2[2],
                         d.x * e2[1] - d.y * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-15) return -1;
    const double s[3] = {o.x - a.x, o.y - a.y, o.z - a.z};
    const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
    if (u < 0 || u > 1) return -1;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                         s[0] * e1[1] - s[1] * e1[0]};
    const double v = (d.x * q[0] + d.y * q[1] + d.z * q[2]) / det;
    if (v < 0 || u + v > 1) return -1;
    return (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
}

}  // namespace

RayHit rayHit(const PosedMachine& machine, const Point3& origin, const Point3& direction) {
    RayHit nearest;
    for (std::size_t i = 0; i < machine.shape->parts.size(); ++i) {
        const PartShape& part = machine.shape->parts[i];
        const BodyShape& body = machine.shape->bodies[part.body];
        const RigidPose& pose = machine.poses[i];
        // The ray in the body's frame: the rotation's transpose undoes it.
        const double* r = pose.rotation;
        const double w[3] = {origin.x - pose.offset[0], origin.y - pose.offset[1],
                             origin.z - pose.offset[2]};
        const Point3 o{r[0] * w[0] + r[1] * w[1] + r[2] * w[2],
                       r[3] * w[0] + r[4] * w[1] + r[5] * w[2],
                       r[6] * w[0] + r[7] * w[1] + r[8] * w[2]};
        const Point3 d{r[0] * direction.x + r[1] * direction.y + r[2] * direction.z,
                       r[3] * direction.x + r[4] * direction.y + r[5] * direction.z,
                       r[6] * direction.x + r[7] * direction.y + r[8] * direction.z};
        // Passed over when the ray misses the sphere round the body.
        const double to[3] = {body.centre.x - o.x, body.centre.y - o.y, body.centre.z - o.z};
        const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
        const double along = (to[0] * d.x + to[1] * d.y + to[2] * d.z) / dd;
        const double gap2 = to[0] * to[0] + to[1] * to[1] + to[2] * to[2] - along * along * dd;
        if (gap2 > body.radius * body.radius) continue;
        for (std::size_t k = 0; k + 2 < part.corners.size(); k += 3) {
            const double t =
                rayTriangle(o, d, part.corners[k], part.corners[k + 1], part.corners[k + 2]);
            if (t >= 0 && (!nearest.hit || t < nearest.along)) {
                nearest.hit = true;
                nearest.along = t;
                nearest.part = part.name;
            }
        }
    }
    return nearest;
}
