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

// How far, in the view's pixels, a drawn envelope outline may lie from the
// outline through every whole degree: the outline keeps as many of its
// points as the view needs for that (about one in four at the start view).
constexpr float EnvelopeTolerancePixels = 0.1f;

// A text written over the view, its first character's origin at (x, y) in
// the view's pixels.
struct OverlayLabel {
    char text[32];
    float x, y;
};

// The envelope's outlines EnvelopeHeight above the floor for a machine
// whose base stands at (x, z) turned by `heading` degrees, as its own draw
// turns it, with the farthest reach written beside its farthest point.
// With a tolerance in pixels, the outlines leave out every point they can
// while none left out lies farther than that from the line drawn, at the
// scale the view shows the envelope's point nearest the eye; with none,
// every point is drawn. With `labels`, the farthest reach is not written
// but added there, when its place is in front of the eye, for
// drawOverlayLabels to write with the other envelopes' in one pass.
void drawReachEnvelope(const ReachEnvelope& envelope, float x, float z, float heading,
                       float tolerancePixels = 0, std::vector<OverlayLabel>* labels = nullptr);

// Writes the envelopes' labels over the view in their orange, all in one
// pass over the view's pixels.
void drawOverlayLabels(const std::vector<OverlayLabel>& labels);

// The most view pixels one world unit covers near the envelope of a base at
// the current modelview's origin: at its point nearest the eye under the
// current projection and viewport. Infinite when that point may be at or
// behind the eye.
float envelopePixelsPerUnit(const ReachEnvelope& envelope);

// The text written beside an envelope, "reach 89.2" for 89.2 world units.
void reachLabel(float radius, char (&text)[32]);

#endif
