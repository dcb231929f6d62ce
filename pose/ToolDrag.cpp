#include "pose/ToolDrag.h"

#include "machines/Machine.h"

#include <FL/gl.h>

#include <cmath>

namespace {

constexpr GLfloat LineWidth = 2;

// A ray this close to running along the plane misses it.
constexpr double Grazing = 1e-9;

}  // namespace

ToolDrag::ToolDrag(Machine& onMachine, Point3 at, Plane plane, const ViewRay& view)
    : machine(onMachine),
      before(onMachine.parameters),
      target(at),
      tool(at),
      pressed(at),
      normal{0, 1, 0} {
    if (plane == Horizontal) return;
    // The vertical plane facing the camera: its normal is the line of sight
    // laid flat. Looking straight down, the plane holds the view's sideways
    // direction instead: the flat line at right angles to it.
    double x = view.direction.x, z = view.direction.z;
    if (std::hypot(x, z) < 1e-6 * std::hypot(view.direction.x, view.direction.y, z)) {
        x = 0;
        z = 1;
    }
    const double length = std::hypot(x, z);
    normal = {x / length, 0, z / length};
}

std::optional<Point3> ToolDrag::meet(const ViewRay& ray, Point3 point, const Point3& n) {
    const double along = n.x * ray.direction.x + n.y * ray.direction.y + n.z * ray.direction.z;
    if (std::fabs(along) < Grazing) return std::nullopt;
    const double toPlane = n.x * (point.x - ray.origin.x) + n.y * (point.y - ray.origin.y) +
                           n.z * (point.z - ray.origin.z);
    const double t = toPlane / along;
    if (!(t > 0) || !std::isfinite(t)) return std::nullopt;
    return Point3{float(ray.origin.x + t * ray.direction.x),
                  float(ray.origin.y + t * ray.direction.y),
                  float(ray.origin.z + t * ray.direction.z)};
}

bool ToolDrag::moveTo(const ViewRay& ray) {
    std::optional<Point3> hit = meet(ray, pressed, normal);
    if (!hit) return false;
    // The horizontal plane holds the press height exactly.
    if (normal.y == 1) hit->y = pressed.y;
    target = *hit;
    const std::optional<ToolPose> pose =
        ToolPoseSolver::solve(machine, target, ToolPoseSolver::Search::Onward);
    if (!pose || pose->parameters == machine.parameters) return false;
    machine.parameters = pose->parameters;
    tool = pose->tool;
    return true;
}

void ToolDrag::draw() const {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glColor3f(0, 1, 1);  // cyan, unlike any machine, the floor or the sky
    glLineWidth(LineWidth);
    glBegin(GL_LINES);
    // Three arms through the target, one along each axis.
    for (int axis = 0; axis < 3; ++axis) {
        const GLfloat at[3] = {float(target.x), float(target.y), float(target.z)};
        GLfloat low[3] = {at[0], at[1], at[2]};
        GLfloat high[3] = {at[0], at[1], at[2]};
        low[axis] -= MarkerSize;
        high[axis] += MarkerSize;
        glVertex3f(low[0], low[1], low[2]);
        glVertex3f(high[0], high[1], high[2]);
    }
    if (tool.x != target.x || tool.y != target.y || tool.z != target.z) {
        glVertex3f(float(target.x), float(target.y), float(target.z));
        glVertex3f(float(tool.x), float(tool.y), float(tool.z));
    }
    glEnd();
    glPopAttrib();
}
