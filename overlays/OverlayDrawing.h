#ifndef MOUNDRY_OVERLAYS_OVERLAYDRAWING_H
#define MOUNDRY_OVERLAYS_OVERLAYDRAWING_H

#include "machines/JointFrames.h"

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
// one world unit long.
struct WorldFrame {
    const char* joint;
    float origin[3];
    float axes[3][3];
};

// The recorded frames in world coordinates, given the camera matrix they
// were drawn under (the modelview at the start of the machine's draw).
std::vector<WorldFrame> worldFrames(const std::vector<JointFrames::Frame>& frames,
                                    const float camera[16]);

// Over everything drawn before (no depth test): at each frame its X axis
// red, Y green, Z blue, JointAxisLength long, and a thin white line from
// pivot to pivot, on to `tool` when it is not null.
void drawJointFrames(const std::vector<WorldFrame>& frames, const float* tool);

// The envelope's outlines EnvelopeHeight above the floor for a machine
// whose base stands at (x, z) turned by `heading` degrees, as its own draw
// turns it, with the farthest reach written beside its farthest point.
void drawReachEnvelope(const ReachEnvelope& envelope, float x, float z, float heading);

// The text written beside an envelope, "reach 89.2" for 89.2 world units.
void reachLabel(float radius, char (&text)[32]);

#endif
