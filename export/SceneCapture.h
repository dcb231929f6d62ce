#ifndef MOUNDRY_EXPORT_SCENECAPTURE_H
#define MOUNDRY_EXPORT_SCENECAPTURE_H

#include "export/SceneModel.h"
#include "scene/Rock.h"

#include <functional>
#include <string>
#include <vector>

class KeyframeTrack;
class Machine;
class ViewProjection;

// The site as a SceneModel, read from what the view draws: the floor, the
// rocks and the machines go through GL feedback exactly as the view's pass
// draws them (SceneVisitor), so the file's triangles are the ones GL
// receives, never a copy kept beside the drawing (render/FeedbackReader):
// the polygons as triangles, the lines (the crane's cable) as lines. Each
// machine's node tree is its transform chain (machines/TransformChain): one
// node a level, with the level's own transform; each triangle goes to the
// level it is drawn in, in that level's frame, and each line to a node of its
// own under that level, which stretches a line of unit length between the
// frames the line is drawn from and to (the crane's cable, as its Drop lets
// it down).
class SceneCapture {
public:
    // The whole scene, the machines posed as they are now (and as they were
    // afterwards). `view` gives the camera; with a track that is not empty,
    // its motion is the animation. A file's unit is the metre: with
    // `metres` (a world unit's length in metres) other than 1, everything
    // hangs under a node "Site" scaled by it. A GL context must be current.
    static SceneModel capture(const std::vector<Rock>& rocks, const std::vector<Machine*>& machines,
                              const ViewProjection& view, const KeyframeTrack* track,
                              const std::string& generator, double metres = 1);

    // How often a smooth segment of the motion is sampled, a second (at
    // least SmoothSamples a segment), and the largest turn of a node between
    // two samples of a linear segment, in degrees: a viewer turns a rotation
    // the short way, so a larger one is split.
    static constexpr double SamplesPerSecond = 30;
    static constexpr int SmoothSamples = 8;
    static constexpr double LargestTurn = 90;
};

#endif
