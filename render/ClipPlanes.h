#ifndef MOUNDRY_RENDER_CLIPPLANES_H
#define MOUNDRY_RENDER_CLIPPLANES_H

// The near and far clipping planes of every camera of the site view (the
// world camera, the chase and the driver's views), in world units in front
// of the eye.
constexpr double NearPlane = 0.1;
constexpr double FarPlane = 1000;

#endif
