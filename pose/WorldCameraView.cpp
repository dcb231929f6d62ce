/*
 * Turns view pixels into lines through the site, and site points back into pixels, from one
 * projection captured when the object is made. groundAt() and lineOfSight() build on rayAt(), and
 * pixelOf() goes the other way. A camera moved later needs a new object.
 */
#include "pose/WorldCameraView.h"

#include "host/SiteHost.h"
#include "render/OrbitCamera.h"
#include "render/PlanSight.h"
#include "render/SavedMatrices.h"

#include <cmath>

WorldCameraView::WorldCameraView(SiteHost& host) {
    host.makeViewCurrent();
    // Must come before loadWorldView(), which replaces the matrices it keeps.
    const SavedMatrices saved;
    host.loadWorldView(true);
    view = ViewProjection::current(host.viewWidth(), host.viewHeight());
}

WorldCameraView WorldCameraView::asShown(SiteHost& host) {
    const PlanSight& sight = host.site.planSight();
    if (!sight.shown) return WorldCameraView(host);
    WorldCameraView shown;
    shown.view = sight.projection(host.viewWidth(), host.viewHeight(), host.site.plan().north);
    return shown;
}

ViewRay WorldCameraView::rayAt(double x, double y) const {
    // GL counts rows from the bottom.
    const double row = view.viewport[3] - y;
    const Point3 near = view.unproject(x, row, 0), far = view.unproject(x, row, 1);
    // The direction is left unnormalised, so parameter 0 is the near plane and 1 the far one.
    return ViewRay{near, {far.x - near.x, far.y - near.y, far.z - near.z}};
}

std::optional<Point3> WorldCameraView::groundAt(double x, double y) const {
    const ViewRay ray = rayAt(x, y);
    // The ray's parameter where its height is 0, ahead of the eye.
    if (!(ray.direction.y < 0) || !(ray.origin.y > 0)) return std::nullopt;
    // From height 10 with direction.y -20, t is 0.5.
    const double t = -ray.origin.y / ray.direction.y;
    if (!std::isfinite(t)) return std::nullopt;
    return Point3{ray.origin.x + t * ray.direction.x, 0, ray.origin.z + t * ray.direction.z};
}

ViewRay WorldCameraView::lineOfSight() const {
    return rayAt(view.viewport[2] / 2.0, view.viewport[3] / 2.0);
}

ViewPixel WorldCameraView::pixelOf(double x, double y, double z) const {
    WindowPixel pixel{0, 0, 0};
    view.project({x, y, z}, pixel);
    // Turns the row back: in a view 600 high, GL's 450 becomes 150.
    return ViewPixel{pixel.x, view.viewport[3] - pixel.y, pixel.depth};
}
