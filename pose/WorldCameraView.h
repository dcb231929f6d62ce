#ifndef MOUNDRY_POSE_WORLDCAMERAVIEW_H
#define MOUNDRY_POSE_WORLDCAMERAVIEW_H

#include "render/ViewProjection.h"

#include <optional>

class SiteHost;

// A line through the view from the eye: a point on it and its direction.
struct ViewRay {
    Point3 origin;
    Point3 direction;
};

// A point as the view shows it: its pixel (y down, as the toolkit counts)
// and its depth, 0 on the near plane and 1 on the far one.
struct ViewPixel {
    double x, y, depth;
};

// The world camera (the plan while it is shown) as the view draws it: its matrices and the view's size,
// read once from GL, and the lines and pixels they give. The drag of the
// tool point turns the pointer into a line through the site with it.
class WorldCameraView {
public:
    // Reads the world camera's matrices in the view's GL context (made
    // current), leaving GL's matrices as they were.
    explicit WorldCameraView(SiteHost& host);
    // The view as it is shown: the plan's projection straight down while
    // the plan is shown, the world camera's otherwise.
    static WorldCameraView asShown(SiteHost& host);

    // The line through the view's pixel (x, y), from the near plane on.
    ViewRay rayAt(double x, double y) const;
    // Where the line through the view's pixel (x, y) meets the floor, or
    // nothing where it does not (above the horizon).
    std::optional<Point3> groundAt(double x, double y) const;
    // The line of sight through the view's centre.
    ViewRay lineOfSight() const;
    // Where the view shows the world point (x, y, z).
    ViewPixel pixelOf(double x, double y, double z) const;

private:
    WorldCameraView() = default;

    ViewProjection view{};
};

#endif
