/*
 * Finds how near two posed machines come, or that they clash, and which part a ray meets first.
 * Cheap bounds made from each part's sphere and box decide which part pairs go to the collision
 * library at all. The clearance first looks for a clash among the pairs in part order, and only
 * when there is none sorts them by bound and measures outward from the nearest. The ray test works
 * on the parts' own triangles, taking the ray into each part's frame rather than moving the
 * triangles. Throughout, a machine's poses must run parallel to its shape's parts.
 */
#include "clearance/MachineClearance.h"

#include "clearance/PartMesh.h"

#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/distance.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The pose keeps its rotation column by column, so element (row, column) is read from 3 * column +
// row; swapping the two would give the inverse rotation.
fcl::Transform3d toTransform(const RigidPose& pose) {
    fcl::Transform3d t = fcl::Transform3d::Identity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) t.linear()(row, column) = pose.rotation[3 * column + row];
    t.translation() = fcl::Vector3d(pose.offset[0], pose.offset[1], pose.offset[2]);
    return t;
}

double distanceOf(const Point3& a, const Point3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The box along the world's axes round a posed part's box.
struct WorldBox {
    Point3 centre, halfSize;
};

// Each world half size is one row of the rotation, taken absolute, times the part's half sizes,
// which covers all eight corners without visiting them. Half sizes (2, 1, 0.5) turned a quarter
// turn about z become (1, 2, 0.5).
WorldBox worldBox(const PartShape& part, const RigidPose& pose) {
    const double* r = pose.rotation;
    const Point3& h = part.halfSize;
    return {pose.apply(part.centre),
            {std::fabs(r[0]) * h.x + std::fabs(r[3]) * h.y + std::fabs(r[6]) * h.z,
             std::fabs(r[1]) * h.x + std::fabs(r[4]) * h.y + std::fabs(r[7]) * h.z,
             std::fabs(r[2]) * h.x + std::fabs(r[5]) * h.y + std::fabs(r[8]) * h.z}};
}

// How near two parts can come, by their spheres and their world boxes.
double lowestDistance(const PartShape& a, const WorldBox& boxA, const PartShape& b,
                      const WorldBox& boxB) {
    // Negative when the spheres overlap; the box figure below is at least 0, so the result is too.
    const double spheres = distanceOf(boxA.centre, boxB.centre) - a.radius - b.radius;
    const double gaps[3] = {
        std::fabs(boxA.centre.x - boxB.centre.x) - boxA.halfSize.x - boxB.halfSize.x,
        std::fabs(boxA.centre.y - boxB.centre.y) - boxA.halfSize.y - boxB.halfSize.y,
        std::fabs(boxA.centre.z - boxB.centre.z) - boxA.halfSize.z - boxB.halfSize.z};
    // Only axes on which the boxes stand apart count: gaps of 3, 4 and -1 give 5. Both figures are
    // lower bounds, so the larger is still one and rules out more pairs.
    double boxes = 0;
    for (double gap : gaps)
        if (gap > 0) boxes += gap * gap;
    return std::max(spheres, std::sqrt(boxes));
}

// One part pair and how near the spheres round them allow the parts to come.
struct Candidate {
    // Indices into the two machines' part lists, and so into their poses and boxes as well.
    std::size_t a, b;
    double lowest;
};

bool partsClash(const PartMesh& a, const fcl::Transform3d& ta, const PartMesh& b,
                const fcl::Transform3d& tb) {
    // The default request is content with a single contact and asks for no contact details, so the
    // search can stop at the first crossing.
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    fcl::collide(&a.model, ta, &b.model, tb, request, result);
    return result.isCollision();
}

}  // namespace

std::vector<Point3> PosedMachine::worldCorners(std::size_t part) const {
    std::vector<Point3> corners;
    corners.reserve(shape->parts[part].corners.size());
    for (const Point3& corner : shape->parts[part].corners)
        corners.push_back(poses[part].apply(corner));
    return corners;
}

Clearance clearanceBetween(const PosedMachine& a, const PosedMachine& b) {
    const std::vector<PartShape>& partsA = a.shape->parts;
    const std::vector<PartShape>& partsB = b.shape->parts;
    std::vector<fcl::Transform3d> placesA, placesB;
    for (const RigidPose& pose : a.poses) placesA.push_back(toTransform(pose));
    for (const RigidPose& pose : b.poses) placesB.push_back(toTransform(pose));

    std::vector<WorldBox> boxesA, boxesB;
    for (std::size_t i = 0; i < partsA.size(); ++i)
        boxesA.push_back(worldBox(partsA[i], a.poses[i]));
    for (std::size_t j = 0; j < partsB.size(); ++j)
        boxesB.push_back(worldBox(partsB[j], b.poses[j]));
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < partsA.size(); ++i)
        for (std::size_t j = 0; j < partsB.size(); ++j)
            candidates.push_back(
                {i, j, lowestDistance(partsA[i], boxesA[i], partsB[j], boxesB[j])});

    // Infinite until a pair is measured, and returned so, without a clash, when either machine has
    // no parts.
    Clearance clearance{std::numeric_limits<double>::infinity(), {}, false, {}};
    // The argument asks for the nearest points along with the distance.
    fcl::DistanceRequestd request(true);
    // The distance between two parts when it is below `below`; the
    // collision library's search then passes over whatever lies farther.
    auto measure = [&](const Candidate& c, double below) {
        fcl::DistanceResultd result;
        result.min_distance = below;
        fcl::distance(&partsA[c.a].mesh->model, placesA[c.a], &partsB[c.b].mesh->model,
                      placesB[c.b], request, result);
        // A result still at the bound means nothing nearer was found; `clearance` then keeps what
        // it held.
        if (!(result.min_distance < below)) return false;
        const fcl::Vector3d& p = result.nearest_points[0];
        const fcl::Vector3d& q = result.nearest_points[1];
        clearance.distance = std::max(result.min_distance, 0.0);
        clearance.nearest[0] = {p.x(), p.y(), p.z()};
        clearance.nearest[1] = {q.x(), q.y(), q.z()};
        clearance.parts[0] = partsA[c.a].name;
        clearance.parts[1] = partsB[c.b].name;
        return true;
    };

    // The first pair of parts, in the machines' own order, whose surfaces
    // cross or touch; the nearest points are then a place where they meet.
    for (const Candidate& c : candidates) {
        // A bound above 0 proves the two parts apart, so the exact test is left out.
        if (c.lowest > 0) continue;
        if (partsClash(*partsA[c.a].mesh, placesA[c.a], *partsB[c.b].mesh, placesB[c.b])) {
            // Called for the points and part names it writes into `clearance`; the distance is set
            // to 0 afterwards whatever it found.
            measure(c, std::numeric_limits<double>::max());
            clearance.distance = 0;
            clearance.clash = true;
            return clearance;
        }
    }

    // Sorted only now, since the clash search above relies on the machines' own order. Being
    // stable, the sort keeps that order among equal bounds.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.lowest < y.lowest; });
    Clearance nearest = clearance;
    for (const Candidate& c : candidates) {
        // Every later pair has a bound at least as large, so none can be nearer: with 2.5 measured
        // and 2.7 next, the search ends.
        if (c.lowest >= nearest.distance) break;
        const double below =
            std::isinf(nearest.distance) ? std::numeric_limits<double>::max() : nearest.distance;
        // True only for a strictly smaller distance, so the earlier of two equal pairs is kept.
        if (measure(c, below)) nearest = clearance;
    }
    // Surfaces that only touch, which the collision test may pass over.
    nearest.clash = nearest.distance <= 0;
    return nearest;
}

namespace {

// The ray's parameter where it meets the triangle, or a negative number.
double rayTriangle(const Point3& o, const Point3& d, const Point3& a, const Point3& b,
                   const Point3& c) {
    // Solves for the hit as a + u * e1 + v * e2. For the triangle (0,0,0), (1,0,0), (0,1,0) and a
    // ray from (0.25, 0.25, 1) along (0, 0, -1), det is 1, u and v are 0.25 and the parameter is
    // 1.
    const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double p[3] = {d.y * e2[2] - d.z * e2[1], d.z * e2[0] - d.x * e2[2],
                         d.x * e2[1] - d.y * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    // Near zero when the ray runs along the triangle's plane. The absolute value lets triangles be
    // hit from either side.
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

// The parameter counts in lengths of `direction`, which must not be zero. A rotation keeps
// lengths, so parameters found in different parts' frames compare directly.
RayHit rayHit(const PosedMachine& machine, const Point3& origin, const Point3& direction) {
    RayHit nearest;
    for (std::size_t i = 0; i < machine.shape->parts.size(); ++i) {
        const PartShape& part = machine.shape->parts[i];
        const RigidPose& pose = machine.poses[i];
        // The ray in the part's frame: the rotation's transpose undoes it.
        const double* r = pose.rotation;
        const double w[3] = {origin.x - pose.offset[0], origin.y - pose.offset[1],
                             origin.z - pose.offset[2]};
        const Point3 o{r[0] * w[0] + r[1] * w[1] + r[2] * w[2],
                       r[3] * w[0] + r[4] * w[1] + r[5] * w[2],
                       r[6] * w[0] + r[7] * w[1] + r[8] * w[2]};
        const Point3 d{r[0] * direction.x + r[1] * direction.y + r[2] * direction.z,
                       r[3] * direction.x + r[4] * direction.y + r[5] * direction.z,
                       r[6] * direction.x + r[7] * direction.y + r[8] * direction.z};
        // Passed over when the ray misses the sphere round the part.
        const double to[3] = {part.centre.x - o.x, part.centre.y - o.y, part.centre.z - o.z};
        const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
        const double along = (to[0] * d.x + to[1] * d.y + to[2] * d.z) / dd;
        // The squared distance from the sphere's centre to the ray's whole line: a centre at (3,
        // 4, 0) from the origin and d = (2, 0, 0) give along 1.5 and 25 - 9 = 16. A sphere behind
        // the origin can pass; its triangles then give negative parameters.
        const double gap2 = to[0] * to[0] + to[1] * to[1] + to[2] * to[2] - along * along * dd;
        if (gap2 > part.radius * part.radius) continue;
        for (std::size_t k = 0; k + 2 < part.corners.size(); k += 3) {
            const double t =
                rayTriangle(o, d, part.corners[k], part.corners[k + 1], part.corners[k + 2]);
            // Hits behind the origin are dropped, and on a tie the earlier part stays.
            if (t >= 0 && (!nearest.hit || t < nearest.along)) {
                nearest.hit = true;
                nearest.along = t;
                nearest.part = part.name;
            }
        }
    }
    return nearest;
}
