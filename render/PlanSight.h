#ifndef MOUNDRY_RENDER_PLANSIGHT_H
#define MOUNDRY_RENDER_PLANSIGHT_H

#include "render/Point3.h"
#include "render/SceneBox.h"
#include "render/ViewProjection.h"

// The plan: the site seen straight down through an orthographic projection,
// its north at the top of the view, at one scale over the whole view. It is
// kept with the site (a site saved in the plan opens in it) as whether it is
// shown, the ground point in the middle of the view and how many world units
// the view's narrower side spans.
struct PlanSight {
    // The span the plan opens with: the floor, 200 units square, fills the
    // view's narrower side.
    static constexpr double FloorSpan = 200;
    // The least and most span a zoom reaches.
    static constexpr double LeastSpan = 0.5;
    static constexpr double MostSpan = 20000;
    // How high above and below the ground the plan sees, in world units.
    static constexpr double Depth = 1000;

    bool shown = false;
    double centreX = 0;
    double centreZ = 0;
    double span = FloorSpan;

    // Where the view's middle is, at the scale the plan opens with.
    void reset();

    // The plan's matrices over a view of `width` x `height` pixels with true
    // north `north` degrees clockwise from world -Z (seen from above) at its
    // top. Worked out, not read from GL.
    ViewProjection projection(int width, int height, double north) const;
    // Loads them into GL (the projection, then the modelview); leaves GL in
    // modelview mode, as the world camera does. Without `loadIdentity` the
    // projection multiplies GL's current one (a pick's matrix).
    void load(int width, int height, double north, bool loadIdentity = true) const;
    // World units a pixel.
    double unitsPerPixel(int width, int height) const;

    // The ground point under the toolkit's pixel (x, y: from the view's top
    // left corner).
    Point3 ground(double x, double y, int width, int height, double north) const;
    // Zooms by `factor` (above 1: nearer) keeping the ground under the
    // toolkit's pixel (x, y) where it is.
    void zoomAbout(double x, double y, double factor, int width, int height, double north);
    // Moves the ground by (dx, dy) toolkit pixels, as a hand would.
    void pan(double dx, double dy, int width, int height, double north);
    // Centres `box` and fits its ground extent into the view's narrower side,
    // with the world camera's framing margin. An empty box changes nothing.
    void frame(const SceneBox& box, int width, int height, double north);

    bool operator==(const PlanSight& other) const;
    bool operator!=(const PlanSight& other) const { return !(*this == other); }
};

#endif
