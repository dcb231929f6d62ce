#ifndef MOUNDRY_OVERLAYS_REACHENVELOPE_H
#define MOUNDRY_OVERLAYS_REACHENVELOPE_H

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class Machine;

// Where a machine's tool can reach with its base standing still: for each
// bearing around the base, the nearest and the farthest horizontal distance
// of the tool point. It is found by moving the machine's own joints (every
// parameter after "Orientation") over their slider ranges and asking
// getToolPosition, the point "Add Rock" uses, so it holds for any machine.
//
// Points are in the machine's ground frame: the base at the origin, x along
// the machine's forward axis at heading 0 (world +X), z across it (world +Z),
// the way the machine's own draw turns its model. Bearings are counted in
// whole degrees from +x toward -z, the way a positive heading turns.
class ReachEnvelope {
public:
    static constexpr int BearingCount = 360;
    // The most points a drawing of the outline leaves out between two it
    // keeps (see blockStrideWithin).
    static constexpr int MostStride = 12;

    struct GroundPoint {
        float x, z;
    };

    // The machine's envelope, or nothing for a machine without a tool. The
    // machine's parameters are changed while sampling and put back exactly.
    static std::optional<ReachEnvelope> of(Machine& machine);

    // Whether any sampled tool point lies on bearing `bearing` (0 to 359).
    bool reaches(int bearing) const { return farthest[bearing] >= 0; }

    // The outline as closed lines: where the tool reaches on every bearing,
    // the farthest and the nearest reach each as a ring; otherwise one line
    // per run of reached bearings, out along the farthest reach and back
    // along the nearest.
    std::vector<std::vector<GroundPoint>> outlines() const;

    // The ground point at `radius` on bearing `bearing`, through the middle
    // of that degree.
    static GroundPoint pointAt(int bearing, float radius);

    // Whether point i of outline line `line` is drawn when every k-th point
    // is: the k-th points, and always the line's last point and its corners
    // (where the reach jumps from one bearing to the next, or a run of
    // bearings turns back along its nearest reach).
    bool kept(std::size_t line, int i, int k) const;

    // A line is drawn block by block, each block at the stride its own
    // place in the view allows: block b of a line runs from its point
    // b * BlockPoints to the next block's first point (or to its last
    // point). A block's stride divides BlockPoints, so the first point of
    // every block is kept at any stride.
    static constexpr int BlockPoints = MostStride;
    struct Block {
        GroundPoint centre;  // the middle of the block's points
        float reach;         // how far its farthest point lies from the middle
        // Per stride k dividing BlockPoints, the farthest distance of a point
        // left out from the lines drawn within the block.
        std::array<float, MostStride + 1> deviation;
    };

    // The largest stride k dividing BlockPoints at which no point of block
    // `block` of line `line` left out lies farther than `tolerance` world
    // units from the lines drawn. 1 keeps every point.
    int blockStrideWithin(std::size_t line, std::size_t block, float tolerance) const;

    // outlines(), worked out with the envelope.
    std::vector<std::vector<GroundPoint>> outline;
    // Per line of `outline`, which of its points are corners, worked out
    // with the envelope.
    std::vector<std::vector<bool>> corner;
    // Per line of `outline`, its blocks in order.
    std::vector<std::vector<Block>> blocks;
    // Per bearing, the nearest and farthest reach; -1 where nothing reaches.
    std::vector<float> nearest, farthest;
    // The largest reach on any bearing, and that bearing.
    float farthestRadius = 0;
    int farthestBearing = 0;

private:
    void measureStrides();
    void measureBlocks(std::size_t line);
};

#endif
