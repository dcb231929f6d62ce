#ifndef MOUNDRY_POSE_TOOLPOSESOLVER_H
#define MOUNDRY_POSE_TOOLPOSESOLVER_H

#include "render/Point3.h"

#include <cstddef>
#include <optional>
#include <vector>

class Machine;

// What a solve found: the machine's whole parameter list with its joints set,
// where its tool point lands then (in the single precision getToolPosition
// gives), and how far that is from the target.
struct ToolPose {
    std::vector<float> parameters;
    Point3 tool;
    float miss;

    // Whether the target was reached, within ToolPoseSolver::ReachTolerance.
    bool reached() const;
};

// Finds joint values that put a machine's tool point (getToolPosition, where
// "Add Rock" drops a rock) at a target, starting from the machine's current
// pose and changing it as little as it can.
//
// - The base ("X", "Z", "Orientation") never changes.
// - Each joint it moves ends within its slider's range; a joint that does not
//   move the tool keeps its value, in range or not.
// - A target out of reach gives the reachable pose whose tool point is
//   nearest to it, and the miss says by how much.
// - It asks only the machine's own getToolPosition, so any machine works. The
//   same machine pose and target give the same result, bit for bit.
//
// The search is a damped least-squares (Levenberg-Marquardt) iteration on the
// joints, each scaled to its slider's range, with the Jacobian taken by
// central differences and joints held at a range end when the step would push
// them past it. It starts from the current pose; when that does not reach
// the target, it starts again from the nearest points of a coarse grid over
// the joints' ranges and keeps the best (see Search).
class ToolPoseSolver {
public:
    // A tool point this close to the target counts as reaching it.
    static constexpr float ReachTolerance = 0.01f;

    // How far the search looks. Whole: from the current pose and, when that
    // does not reach, over the joints' whole ranges, for the nearest pose of
    // all. Onward: only on from the current pose, so the joints move on
    // smoothly from where they are (a drag's motion events), at the cost of
    // perhaps stopping short of a nearer pose elsewhere when out of reach.
    enum class Search { Whole, Onward };

    // The solved pose, or nothing for a machine without a tool or a target
    // that is not a finite point. The target is taken in single precision,
    // as the tool point is measured. The machine's parameters are changed while
    // solving and put back exactly.
    static std::optional<ToolPose> solve(Machine& machine, Point3 target,
                                         Search search = Search::Whole);

    // The tool point with the machine posed at `parameters` (its whole list),
    // or nothing for a machine without a tool. The machine is put back.
    static std::optional<Point3> toolPointAt(Machine& machine,
                                             const std::vector<float>& parameters);

    // The joints (parameter indices) whose value moves the tool point, seen by
    // moving each over its range with the others where they stand. The
    // machine's parameters are put back exactly.
    static std::vector<std::size_t> movingJoints(Machine& machine);
};

#endif
