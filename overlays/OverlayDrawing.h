#ifndef MOUNDRY_OVERLAYS_OVERLAYDRAWING_H
#define MOUNDRY_OVERLAYS_OVERLAYDRAWING_H

#include "machines/DrawingRecord.h"
#include "render/Point3.h"
#include "scene/SiteUnit.h"

#include <vector>

class ReachEnvelope;

// The overlays' drawing. Each routine draws unlit, in world coordinates
// under the current modelview (the view's camera), and puts back every GL
// state it changes: enables, colour, line width and the modelview matrix.

// The length of each joint axis in world units, whatever the machine's scale.
constexpr float JointAxisLength = 6;
// How far above the floor the reach outlines lie.
constexpr float EnvelopeHeight = 0.3f;

// A joint frame in world coordinates: its pivot and its three axes, each
// one world unit long, each coordinate in the single precision GL is given.
struct WorldFrame {
    const char* joint;
    Point3 origin;
    Point3 axes[3];
};

// The end of a frame's axis, JointAxisLength from its pivot, worked out in
// single precision as it is drawn.
Point3 axisEnd(const WorldFrame& frame, int axis);

// The recorded frames in world coordinates, given the camera matrix they
// were drawn under (the modelview at the start of the machine's draw).
std::vector<WorldFrame> worldFrames(const std::vector<DrawingRecord::JointFrame>& frames,
                                    const float camera[16]);
// The same into `world`, which is emptied first (and keeps its memory).
void worldFrames(const std::vector<DrawingRecord::JointFrame>& frames, const float camera[16],
                 std::vector<WorldFrame>& world);

// Over everything drawn before (no depth test): at each frame its X axis
// red, Y green, Z blue, JointAxisLength long, and a thin white line from
// pivot to pivot, on to `tool` when it is not null.
void drawJointFrames(const std::vector<WorldFrame>& frames, const Point3* tool);

// How far, in the view's pixels, a drawn envelope outline may lie from the
// outline through every whole degree: the outline keeps as many of its
// points as the view needs for that (about one in three at the start view).
constexpr float EnvelopeTolerancePixels = 0.1f;

// The envelope's outlines EnvelopeHeight above the floor for a machine
// whose base stands at (x, z) turned by `heading` degrees, as its own draw
// turns it, with the farthest reach written beside its farthest point, when
// that place is in front of the eye. With a tolerance in pixels, each block
// of twelve points of a line leaves out every point it can while none left
// out lies farther than that from the line drawn, at the scale the view
// shows that block's point nearest the eye; with none, every point is drawn.
void drawReachEnvelope(const ReachEnvelope& envelope, float x, float z, float heading,
                       float tolerancePixels = 0);

// The most view pixels one world unit covers near the points of an
// envelope within `reach` of the ground point (x, z) of the envelope's own
// frame (a base at the modelview's origin), given the current modelview,
// projection and viewport as GL gives them back. Infinite when such a point
// may be at or behind the eye.
float envelopePixelsPerUnit(float x, float z, float reach, const double modelview[16],
                            const double projection[16], const int viewport[4]);

// The text written beside an envelope, "reach 89.2" for 89.2 world units on
// a site without a unit, "reach 22.3 m" on one whose unit is 0.25 m.
void reachLabel(float radius, const SiteUnit& unit, char (&text)[32]);

#endif
