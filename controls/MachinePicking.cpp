#include "controls/MachinePicking.h"

#include "geometry/MachineClearance.h"
#include "geometry/SiteGeometry.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "render/OrbitCamera.h"
#include "render/ViewProjection.h"

#include <FL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The square of pixels around the click that counts as under it.
constexpr double PickSize = 3;
// The scene's flat things as the view draws them: the checkerboard floor,
// 200 units square on the ground plane about the origin, and each rock, a
// cube of side 2 about its centre, square to the axes.
constexpr double FloorHalfSize = 100;
constexpr double RockHalfSize = 1;
// A depth beyond the far plane: nothing met.
constexpr double NothingMet = 2;

// A point in GL's clip space.
struct ClipPoint {
    double x, y, z, w;
};

// A 4 x 4 matrix times a point, column-major as GL keeps it.
ClipPoint transform(const double m[16], const Point3& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
            m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

void multiply(const double a[16], const double b[16], double product[16]) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * column + k];
            product[4 * column + row] = sum;
        }
}

// What GL's selection mode counts as under a click: the world camera's view
// narrowed to the PickSize square about the pixel, between the near and far
// planes. A primitive is under the click when some of it lies inside, and
// its depth there is the least window depth (0 at the near plane, 1 at the
// far) of that inside part, as selection mode reports it.
class PickVolume {
public:
    // The volume under the view's pixel (x, y), in the toolkit's event
    // coordinates (y down), from the matrices the world camera loads. Leaves
    // GL's matrices as they were.
    PickVolume(SiteHost& host, int x, int y) {
        const int width = host.viewWidth(), height = host.viewHeight();
        GLint viewport[4] = {0, 0, width, height};
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // GL counts window rows from the bottom.
        gluPickMatrix(x, height - y, PickSize, PickSize, viewport);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        host.loadWorldView(false);
        const ViewProjection view = ViewProjection::current(width, height);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        view.worldToClip(worldToClip);

        // The six planes (w + x >= 0, w - x >= 0, ...) in the world, each
        // scaled to a unit normal, so a point's distance to it is one dot
        // product.
        const double* m = worldToClip;
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side) {
                const double sign = side == 0 ? 1 : -1;
                double* plane = planes[2 * axis + side];
                for (int k = 0; k < 4; ++k) plane[k] = m[4 * k + 3] + sign * m[4 * k + axis];
                const double length =
                    std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
                for (int k = 0; k < 4; ++k) plane[k] /= length;
            }
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) side[i][k] = float(planes[i][k]);
    }

    // False when the ball about (x, y, z) lies wholly outside one of the
    // four sides of the volume: one branch for the four, for the rocks,
    // which are many.
    bool sidesMayMeet(float x, float y, float z, float radius) const {
        float least = side[0][0] * x + side[0][1] * y + side[0][2] * z + side[0][3];
        for (int i = 1; i < 4; ++i)
            least = std::min(least, side[i][0] * x + side[i][1] * y + side[i][2] * z + side[i][3]);
        return least >= -radius;
    }

    // False when the ball about `centre` lies wholly outside the volume.
    bool mayMeet(const Point3& centre, double radius) const {
        for (const double* plane : planes)
            if (plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3] <
                -radius)
                return false;
        return true;
    }

    // False when every point of the ball about `centre` that the volume
    // holds lies at `depth` (GL's window depth, 0 to 1) or beyond: nothing
    // of it can be nearer. The points of the volume have w > 0, where
    // depth < d is z - (2d - 1) w < 0, a plane in the world.
    bool mayBeNearer(const Point3& centre, double radius, double depth) const {
        const double n = 2 * depth - 1;
        const double* m = worldToClip;
        double plane[4];
        for (int k = 0; k < 4; ++k) plane[k] = m[4 * k + 2] - n * m[4 * k + 3];
        const double length =
            std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        const double distance =
            plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3];
        return distance < radius * length * (1 + 1e-9);
    }

    // The triangle's least depth inside the volume, or NothingMet; `toClip`
    // takes its corners to clip space. The triangle is cut by each of the
    // volume's six planes in turn, as GL clips it.
    static double nearestDepth(const double toClip[16], const Point3& a, const Point3& b,
                               const Point3& c) {
        ClipPoint polygon[9] = {transform(toClip, a), transform(toClip, b), transform(toClip, c)};
        // Most triangles lie wholly outside one of the planes: passed over
        // before any cutting.
        for (int plane = 0; plane < 6; ++plane)
            if (inside(polygon[0], plane) < 0 && inside(polygon[1], plane) < 0 &&
                inside(polygon[2], plane) < 0)
                return NothingMet;
        int count = 3;
        for (int plane = 0; plane < 6 && count > 0; ++plane) {
            ClipPoint cut[9];
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                const ClipPoint& p = polygon[i];
                const ClipPoint& q = polygon[(i + 1) % count];
                const double dp = inside(p, plane), dq = inside(q, plane);
                if (dp >= 0) cut[kept++] = p;
                if ((dp >= 0) != (dq >= 0)) {
                    const double t = dp / (dp - dq);
                    cut[kept++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y),
                                   p.z + t * (q.z - p.z), p.w + t * (q.w - p.w)};
                }
            }
            std::copy(cut, cut + kept, polygon);
            count = kept;
        }
        double nearest = NothingMet;
        for (int i = 0; i < count; ++i)
            nearest = std::min(nearest, (polygon[i].z / polygon[i].w + 1) / 2);
        return nearest;
    }

    double worldToClip[16];

private:
    // How far inside plane `plane` (w + x, w - x, w + y, ...) a point is.
    static double inside(const ClipPoint& p, int plane) {
        const double along[3] = {p.x, p.y, p.z};
        return plane % 2 == 0 ? p.w + along[plane / 2] : p.w - along[plane / 2];
    }

    double planes[6][4];  // left, right, bottom, top, near, far
    float side[4][4];     // the first four, in single precision
};

// The least depth of the machine's drawn triangles under the click, or
// NothingMet. Bodies whose ball lies outside the volume are passed over.
double machineDepth(const PickVolume& volume, const PosedMachine& machine) {
    const MachineShape& shape = *machine.shape;
    std::vector<bool> bodyMayMeet;
    for (const BodyShape& body : shape.bodies)
        bodyMayMeet.push_back(
            volume.mayMeet(machine.poses[body.frame].apply(body.centre), body.radius));
    double nearest = NothingMet;
    for (std::size_t i = 0; i < shape.parts.size(); ++i) {
        const PartShape& part = shape.parts[i];
        if (!bodyMayMeet[part.body]) continue;
        const RigidPose& pose = machine.poses[i];
        const double* r = pose.rotation;
        const double partToWorld[16] = {
            r[0], r[1], r[2], 0, r[3],           r[4],           r[5],           0,
            r[6], r[7], r[8], 0, pose.offset[0], pose.offset[1], pose.offset[2], 1};
        double partToClip[16];
        multiply(volume.worldToClip, partToWorld, partToClip);
        for (std::size_t k = 0; k + 2 < part.corners.size(); k += 3)
            nearest = std::min(
                nearest, PickVolume::nearestDepth(partToClip, part.corners[k], part.corners[k + 1],
                                                  part.corners[k + 2]));
    }
    return nearest;
}

// The floor's least depth under the click, or NothingMet: the tiles together
// cover the one square.
double floorDepth(const PickVolume& volume) {
    const double h = FloorHalfSize;
    const Point3 corners[4] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    return std::min(
        PickVolume::nearestDepth(volume.worldToClip, corners[0], corners[1], corners[2]),
        PickVolume::nearestDepth(volume.worldToClip, corners[0], corners[2], corners[3]));
}

// Whether the rock's faces, cut by the volume, come nearer than `depth`. A
// rock wholly beyond that depth (most of those under the click, behind the
// machine it hits) is passed over before any cutting.
bool rockFacesNearer(const PickVolume& volume, const Rock& rock, double depth) {
    const double h = RockHalfSize;
    const Point3 c{rock.x, rock.y, rock.z};
    const double ball = h * std::sqrt(3.0);
    if (!volume.mayMeet(c, ball) || !volume.mayBeNearer(c, ball, depth)) return false;
    const Point3 p[8] = {{c.x - h, c.y - h, c.z - h}, {c.x + h, c.y - h, c.z - h},
                         {c.x - h, c.y + h, c.z - h}, {c.x + h, c.y + h, c.z - h},
                         {c.x - h, c.y - h, c.z + h}, {c.x + h, c.y - h, c.z + h},
                         {c.x - h, c.y + h, c.z + h}, {c.x + h, c.y + h, c.z + h}};
    // Each face as two triangles, by its corners' numbers (bit 0 x, bit 1 y,
    // bit 2 z).
    constexpr int Faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : Faces) {
        const double nearest =
            std::min(PickVolume::nearestDepth(volume.worldToClip, p[f[0]], p[f[1]], p[f[2]]),
                     PickVolume::nearestDepth(volume.worldToClip, p[f[0]], p[f[2]], p[f[3]]));
        if (nearest < depth) return true;
    }
    return false;
}

// Whether some rock under the click lies nearer than `depth`. Only the rocks
// whose ball reaches into the volume have their faces cut. Nearly every rock
// of a large site lies outside the click's narrow volume, so the rocks are
// first tested against its four sides a batch at a time, in a loop without
// branches that the compiler widens into vector instructions.
bool rockNearer(const PickVolume& volume, const std::vector<Rock>& rocks, double depth) {
    // The test of the sides errs outwards by far more than single
    // precision loses.
    const float sideBall = float(RockHalfSize * std::sqrt(3.0)) + 0.01f;
    constexpr std::size_t Batch = 16;
    const std::size_t whole = rocks.size() - rocks.size() % Batch;
    for (std::size_t first = 0; first < whole; first += Batch) {
        bool meets[Batch];
        bool any = false;
        for (std::size_t i = 0; i < Batch; ++i) {
            const Rock& rock = rocks[first + i];
            meets[i] = volume.sidesMayMeet(rock.x, rock.y, rock.z, sideBall);
            any |= meets[i];
        }
        if (!any) continue;
        for (std::size_t i = 0; i < Batch; ++i)
            if (meets[i] && rockFacesNearer(volume, rocks[first + i], depth)) return true;
    }
    for (std::size_t i = whole; i < rocks.size(); ++i)
        if (volume.sidesMayMeet(rocks[i].x, rocks[i].y, rocks[i].z, sideBall) &&
            rockFacesNearer(volume, rocks[i], depth))
            return true;
    return false;
}

}  // namespace

Machine* machineAt(SiteHost& host, int x, int y) {
    host.makeViewCurrent();
    const PickVolume volume(host, x, y);
    const std::vector<Machine*>& machines = host.site.machines();
    const std::vector<PosedMachine>& posed = siteGeometry(host).pose(machines);

    // 1. The nearest machine under the click; of two at the same depth the
    // later in the list, which is drawn later.
    Machine* nearest = nullptr;
    double nearestDepth = NothingMet;
    for (std::size_t i = 0; i < posed.size(); ++i) {
        const double depth = machineDepth(volume, posed[i]);
        if (depth < NothingMet && depth <= nearestDepth) {
            nearest = machines[i];
            nearestDepth = depth;
        }
    }
    if (!nearest) return nullptr;
    // 2. The floor and the rocks, drawn before the machines, hide it only
    // when they are strictly nearer.
    if (floorDepth(volume) < nearestDepth) return nullptr;
    if (rockNearer(volume, host.site.rocks(), nearestDepth)) return nullptr;
    return nearest;
}

void pickMachine(SiteHost& host, int x, int y) {
    // Reading the machines' shapes can fail (GL giving back what a machine
    // did not draw whole, the clearance module missing from the install):
    // the click then chooses nothing and says why, and the program goes on.
    try {
        if (Machine* machine = machineAt(host, x, y)) host.chooseMachine(machine);
    } catch (const std::exception& error) {
        host.showNotice(std::string("cannot pick: ") + error.what());
    }
}
