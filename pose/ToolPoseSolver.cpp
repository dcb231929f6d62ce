#include "pose/ToolPoseSolver.h"

#include "machines/Machine.h"
#include "machines/SavedParameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// The solver's tuning, in one place.
// Values tried per joint to see whether it moves the tool at all.
constexpr int ProbeSamples = 17;
// The iteration stops once the tool point is this close: about the
// resolution of a float tool point a hundred units from the origin.
constexpr double StopMiss = 1e-5;
// A start that gets this close needs no search from the grid.
constexpr double LocalEnough = 1e-4;
constexpr int MostIterations = 200;
// An accepted step that brings the tool less than this much closer, this many
// times in a row, ends the iteration: it has settled on the nearest point.
constexpr double NoProgress = 1e-9;
constexpr int MostStalls = 4;
// The central differences' step, as a share of each joint's range.
constexpr double DifferenceStep = 1e-3;
// The damping, as a share of the Jacobian's mean squared column length:
// where it starts, the factors it shrinks and grows by, and the bounds.
constexpr double StartDamping = 1e-3;
constexpr double DampingShrink = 0.1, DampingGrowth = 10;
constexpr double LeastDamping = 1e-12, MostDamping = 1e10;
// The grid the search starts again from: at most this many points over the
// joints' ranges, an odd count from 3 to 25 values per joint (so each joint's
// ends and middle are among them), and the nearest few of them. A grid of 3
// values a joint beyond the largest takes 2 (ends only) instead.
constexpr double GridPoints = 1500;
constexpr int FewestGridValues = 3, MostGridValues = 25;
constexpr double LargestGrid = 4096;
constexpr std::size_t GridStarts = 16;

using Column = std::array<double, 3>;

// The machine's tool point, in the single precision getToolPosition gives
// it; whether the machine has one.
bool toolPointOf(Machine& machine, Point3& point) {
    float x = float(point.x), y = float(point.y), z = float(point.z);
    const bool has = machine.getToolPosition(x, y, z);
    point = {x, y, z};
    return has;
}

// One place in the joints' space: each moving joint scaled to its range (0 at
// its minimum, 1 at its maximum), the tool point there and its miss.
struct Iterate {
    std::vector<double> at;
    Point3 tool;
    Column residual;  // target minus tool point
    double miss;
};

// The moving joints of one machine, scaled to their ranges, and the target.
class Chain {
public:
    Chain(Machine& machine, std::vector<std::size_t> joints, Point3 target)
        : machine(machine), joints(std::move(joints)), target(target) {}

    std::size_t size() const { return joints.size(); }

    // The scaled place of the machine's current pose, each joint brought
    // into its range.
    std::vector<double> current() const {
        std::vector<double> at;
        for (std::size_t j : joints) {
            const auto [low, high] = machine.parameterRanges[j];
            at.push_back(
                std::clamp((double(machine.parameters[j]) - low) / (double(high) - low), 0.0, 1.0));
        }
        return at;
    }

    // Poses the machine at `at` and measures its tool point.
    Iterate evaluate(const std::vector<double>& at) {
        pose(at);
        Iterate result{at, measure(), {}, 0};
        result.residual = {double(target.x) - result.tool.x, double(target.y) - result.tool.y,
                           double(target.z) - result.tool.z};
        result.miss = std::hypot(result.residual[0], result.residual[1], result.residual[2]);
        return result;
    }

    // The tool point's motion per unit of each scaled joint at `at`.
    std::vector<Column> jacobian(const std::vector<double>& at) {
        std::vector<Column> columns(joints.size());
        std::vector<double> moved = at;
        for (std::size_t k = 0; k < joints.size(); ++k) {
            moved[k] = at[k] + DifferenceStep;
            pose(moved);
            const Point3 ahead = measure();
            moved[k] = at[k] - DifferenceStep;
            pose(moved);
            const Point3 behind = measure();
            moved[k] = at[k];
            columns[k] = {(double(ahead.x) - behind.x) / (2 * DifferenceStep),
                          (double(ahead.y) - behind.y) / (2 * DifferenceStep),
                          (double(ahead.z) - behind.z) / (2 * DifferenceStep)};
        }
        return columns;
    }

    // The machine's whole parameter list posed at `at`.
    std::vector<float> parametersAt(const std::vector<double>& at) {
        pose(at);
        return machine.parameters;
    }

private:
    void pose(const std::vector<double>& at) {
        for (std::size_t k = 0; k < joints.size(); ++k) {
            const auto [low, high] = machine.parameterRanges[joints[k]];
            // The ends exactly, so a joint held at an end shows its slider's
            // end value.
            float value = float(low + at[k] * (double(high) - low));
            if (at[k] <= 0) value = low;
            if (at[k] >= 1) value = high;
            machine.parameters[joints[k]] = value;
        }
    }

    Point3 measure() {
        Point3 p{0, 0, 0};
        toolPointOf(machine, p);
        return p;
    }

    Machine& machine;
    const std::vector<std::size_t> joints;
    const Point3 target;
};

// Solves the 3 x 3 symmetric system a x = b by Cramer's rule; a is positive
// definite here (the damping is added to its diagonal).
Column solve3(const std::array<Column, 3>& a, const Column& b) {
    auto det = [](const std::array<Column, 3>& m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double whole = det(a);
    Column x{};
    for (int c = 0; c < 3; ++c) {
        std::array<Column, 3> m = a;
        for (int r = 0; r < 3; ++r) m[r][c] = b[r];
        x[c] = det(m) / whole;
    }
    return x;
}

// The damped least-squares step of the free joints, J^T (J J^T + damping I)^-1 r:
// of all steps that move the tool by as much, the shortest one.
std::vector<double> dampedStep(const std::vector<Column>& columns, const std::vector<bool>& free,
                               const Column& residual, double damping) {
    std::array<Column, 3> a{};
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (!free[k]) continue;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) a[r][c] += columns[k][r] * columns[k][c];
    }
    for (int r = 0; r < 3; ++r) a[r][r] += damping;
    const Column y = solve3(a, residual);
    std::vector<double> step(columns.size(), 0.0);
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (free[k]) step[k] = columns[k][0] * y[0] + columns[k][1] * y[1] + columns[k][2] * y[2];
    return step;
}

// Levenberg-Marquardt from `start`, joints kept within their ranges: a joint
// at a range end that the step would push past it is held there and the step
// worked out again for the others.
Iterate descend(Chain& chain, const std::vector<double>& start) {
    Iterate best = chain.evaluate(start);
    double damping = StartDamping;
    int stalls = 0;
    for (int iteration = 0; iteration < MostIterations && best.miss > StopMiss; ++iteration) {
        const std::vector<Column> columns = chain.jacobian(best.at);
        double scale = 0;
        for (const Column& c : columns) scale += c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        scale /= double(columns.size());
        if (!(scale > 0)) break;

        std::vector<bool> free(columns.size(), true);
        std::vector<double> step;
        for (bool held = true; held;) {
            step = dampedStep(columns, free, best.residual, damping * scale);
            held = false;
            for (std::size_t k = 0; k < step.size(); ++k) {
                const bool pastLow = best.at[k] <= 0 && step[k] < 0;
                const bool pastHigh = best.at[k] >= 1 && step[k] > 0;
                if (free[k] && (pastLow || pastHigh)) {
                    free[k] = false;
                    held = true;
                }
            }
        }
        std::vector<double> next = best.at;
        for (std::size_t k = 0; k < next.size(); ++k)
            next[k] = std::clamp(best.at[k] + step[k], 0.0, 1.0);
        if (next == best.at) break;  // every joint held, or a step too small to count

        const Iterate tried = chain.evaluate(next);
        if (tried.miss < best.miss) {
            stalls = best.miss - tried.miss < NoProgress ? stalls + 1 : 0;
            best = tried;
            damping = std::max(damping * DampingShrink, LeastDamping);
            if (stalls >= MostStalls) break;
        } else {
            damping *= DampingGrowth;
            if (damping > MostDamping) break;
        }
    }
    return best;
}

// How far `at` lies from `from`, each joint scaled to its range.
double change(const std::vector<double>& from, const std::vector<double>& at) {
    double sum = 0;
    for (std::size_t k = 0; k < at.size(); ++k) sum += (at[k] - from[k]) * (at[k] - from[k]);
    return sum;
}

// How many values of each joint the grid takes: three at least (its ends and
// middle), and more, two at a time, to the joints that sweep the tool
// farthest per value, while the grid stays within its budget.
std::vector<int> gridValues(const std::vector<double>& sweeps) {
    std::vector<int> values(sweeps.size(), FewestGridValues);
    double points = std::pow(double(FewestGridValues), double(sweeps.size()));
    if (points > LargestGrid) return std::vector<int>(sweeps.size(), 2);
    for (;;) {
        std::size_t widest = sweeps.size();
        for (std::size_t k = 0; k < sweeps.size(); ++k) {
            const bool fits = values[k] + 2 <= MostGridValues &&
                              points / values[k] * (values[k] + 2) <= GridPoints;
            if (fits && (widest == sweeps.size() ||
                         sweeps[k] / values[k] > sweeps[widest] / values[widest]))
                widest = k;
        }
        if (widest == sweeps.size()) return values;
        points = points / values[widest] * (values[widest] + 2);
        values[widest] += 2;
    }
}

// The grid's points nearest to the target, nearest first (ties in grid order).
std::vector<std::vector<double>> nearestGridPoints(Chain& chain,
                                                   const std::vector<double>& sweeps) {
    const std::size_t joints = chain.size();
    const std::vector<int> values = gridValues(sweeps);

    std::vector<std::pair<double, std::vector<double>>> found;
    std::vector<int> index(joints, 0);
    std::vector<double> at(joints);
    for (bool more = true; more;) {
        for (std::size_t k = 0; k < joints; ++k) at[k] = double(index[k]) / (values[k] - 1);
        const double miss = chain.evaluate(at).miss;
        found.emplace_back(miss, at);
        std::size_t k = 0;
        while (k < joints && ++index[k] == values[k]) index[k++] = 0;
        more = k < joints;
    }
    const std::size_t kept = std::min(GridStarts, found.size());
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(kept), found.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<double>> starts;
    for (std::size_t i = 0; i < kept; ++i) starts.push_back(found[i].second);
    return starts;
}

struct MovingJoint {
    std::size_t index;
    double sweep;  // the length of the tool point's path over the joint's range
};

// Moves each joint over its range, the others where they stand, and keeps
// those that move the tool point at all.
std::vector<MovingJoint> probeJoints(Machine& machine) {
    SavedParameters saved(machine);
    std::vector<MovingJoint> moving;
    Point3 standing{0, 0, 0};
    if (!toolPointOf(machine, standing)) return moving;
    for (std::size_t j = 3; j < machine.parameters.size(); ++j) {
        const auto [low, high] = machine.parameterRanges[j];
        if (!(low < high)) continue;
        bool moves = false;
        double sweep = 0;
        Point3 last{0, 0, 0};
        for (int i = 0; i < ProbeSamples; ++i) {
            machine.parameters[j] = low + (high - low) * float(i) / float(ProbeSamples - 1);
            Point3 p{0, 0, 0};
            toolPointOf(machine, p);
            moves = moves || p.x != standing.x || p.y != standing.y || p.z != standing.z;
            if (i > 0)
                sweep +=
                    std::hypot(double(p.x) - last.x, double(p.y) - last.y, double(p.z) - last.z);
            last = p;
        }
        machine.parameters[j] = saved.values[j];
        if (moves) moving.push_back({j, sweep});
    }
    return moving;
}

}  // namespace

bool ToolPose::reached() const {
    return miss <= ToolPoseSolver::ReachTolerance;
}

std::optional<Point3> ToolPoseSolver::toolPointAt(Machine& machine,
                                                  const std::vector<float>& parameters) {
    SavedParameters saved(machine);
    machine.parameters = parameters;
    Point3 p{0, 0, 0};
    if (!toolPointOf(machine, p)) return std::nullopt;
    return p;
}

std::vector<std::size_t> ToolPoseSolver::movingJoints(Machine& machine) {
    std::vector<std::size_t> joints;
    for (const MovingJoint& joint : probeJoints(machine)) joints.push_back(joint.index);
    return joints;
}

std::optional<ToolPose> ToolPoseSolver::solve(Machine& machine, Point3 target, Search search) {
    // The target in the precision the tool point is measured in.
    target = {float(target.x), float(target.y), float(target.z)};
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return std::nullopt;
    SavedParameters saved(machine);
    Point3 tool{0, 0, 0};
    if (!toolPointOf(machine, tool)) return std::nullopt;

    // 1. A tool point already on the target: nothing to change (not even a
    // start value outside its slider's range).
    const double missNow =
        std::hypot(double(target.x) - tool.x, double(target.y) - tool.y, double(target.z) - tool.z);
    std::vector<std::size_t> joints;
    std::vector<double> sweeps;
    for (const MovingJoint& joint : probeJoints(machine)) {
        joints.push_back(joint.index);
        sweeps.push_back(joint.sweep);
    }
    if (missNow <= StopMiss || joints.empty())
        return ToolPose{machine.parameters, tool, float(missNow)};

    // 2. From the current pose.
    Chain chain(machine, std::move(joints), target);
    const std::vector<double> from = chain.current();
    Iterate best = descend(chain, from);

    // 3. Not there: again from the grid's points nearest the target. Of the
    // poses that reach it, the one nearest the current pose; else the one
    // whose tool point comes nearest.
    if (search == Search::Whole && best.miss > LocalEnough) {
        for (const std::vector<double>& start : nearestGridPoints(chain, sweeps)) {
            const Iterate tried = descend(chain, start);
            const bool bothReach = tried.miss <= LocalEnough && best.miss <= LocalEnough;
            const bool better =
                bothReach ? change(from, tried.at) < change(from, best.at) : tried.miss < best.miss;
            if (better) best = tried;
        }
    }
    return ToolPose{chain.parametersAt(best.at), best.tool, float(best.miss)};
}
