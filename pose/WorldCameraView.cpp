#include "pose/WorldCameraView.h"

#include "host/SiteHost.h"
#include "render/OrbitCamera.h"

#include <FL/gl.h>

WorldCameraView::WorldCameraView(SiteHost& host) {
    host.makeViewCurrent();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    host.worldCamera().setProjection(true);
    view = ViewProjection::current(host.viewWidth(), host.viewHeight());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GLenum(mode));
}

ViewRay WorldCameraView::rayAt(double x, double y) const {
    // GL counts rows from the bottom.
    const double row = view.viewport[3] - y;
    const Point3 near = view.unproject(x, row, 0), far = view.unproject(x, row, 1);
    return ViewRay{near, {far.x - near.x, far.y - near.y, far.z - near.z}};
}

ViewRay WorldCameraView::lineOfSight() const {
    return rayAt(view.viewport[2] / 2.0, view.viewport[3] / 2.0);
}

ViewPixel WorldCameraView::pixelOf(double x, double y, double z) const {
    WindowPixel pixel{0, 0, 0};
    view.project({x, y, z}, pixel);
    return ViewPixel{pixel.x, view.viewport[3] - pixel.y, pixel.depth};
}
