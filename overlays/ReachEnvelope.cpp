#include "overlays/ReachEnvelope.h"

#include "machines/Machine.h"
#include "machines/SavedParameters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// How many tool points the sampling may ask for: the product of the joints'
// sample counts.
constexpr double SampleBudget = 100000;
// The joint that turns the tool round the most is sampled at least every
// this many degrees of bearing it turns the tool, so that neighbouring
// samples are joined (below); the other joints share the rest of the budget.
constexpr float TurningStepDegrees = 5;
// The most values one joint is sampled at (a machine with a single joint).
constexpr int MostSamples = 721;
// Values tried per joint to see how it moves the tool across the ground.
constexpr int ProbeSamples = 17;
// A joint that moves the tool less than this across the ground (the crane's
// cable) plays no part in the outline and is left where it stands.
constexpr float NoSweep = 1e-4f;
// Two neighbouring samples of the innermost joint are joined along their
// bearing when they lie less than this many degrees apart: the joint between
// them swings the tool round, so every bearing in between is reached too.
// Farther apart, or at the base itself, they stay two points.
constexpr float MaxJoinedDegrees = 20;
constexpr float AtBase = 1e-3f;

const double Pi = std::acos(-1.0);

// How far the middle of three points one degree apart on a circle lies off
// the line through the other two, per unit of radius.
const double OneDegreeSagitta = 1 - std::cos(Pi / 180);
// A point lying farther off than this many such sagittas is a corner of the
// outline, always drawn.
constexpr double CornerSagittas = 4;

struct Polar {
    float bearing;  // degrees, 0 up to 360
    float radius;
};

// How far p lies from the segment from a to b, on the ground.
float distanceToSegment(ReachEnvelope::GroundPoint p, ReachEnvelope::GroundPoint a,
                        ReachEnvelope::GroundPoint b) {
    const double dx = double(b.x) - a.x, dz = double(b.z) - a.z;
    const double length2 = dx * dx + dz * dz;
    double t = length2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.z) - a.z) * dz) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return float(std::hypot(double(p.x) - (a.x + t * dx), double(p.z) - (a.z + t * dz)));
}

Polar polarOf(float x, float z) {
    float bearing = float(std::atan2(-double(z), double(x)) * 180 / Pi);
    if (bearing < 0) bearing += 360;
    if (bearing >= 360) bearing -= 360;
    return {bearing, float(std::hypot(double(x), double(z)))};
}

// The values a joint is sampled at: evenly over its range, ends included,
// and its rest value 0 when the range holds it (a straight arm is where an
// arm reaches farthest).
std::vector<float> sampleValues(std::pair<float, float> range, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back(range.first + (range.second - range.first) * float(i) / float(count - 1));
    if (range.first < 0 && range.second > 0) values.push_back(0);
    std::sort(values.begin(), values.end());
    return values;
}

struct JointProbe {
    bool toolFound;
    float sweep;    // how far the tool moves across the ground, world units
    float turning;  // how many degrees of bearing it passes
};

// Moves one joint over its range, the others where they stand, and puts it back.
JointProbe probe(Machine& machine, std::size_t joint) {
    const float standing = machine.parameters[joint];
    JointProbe result{true, 0, 0};
    float lastX = 0, lastZ = 0, lastBearing = 0;
    bool first = true;
    for (float value : sampleValues(machine.parameterRanges[joint], ProbeSamples)) {
        machine.parameters[joint] = value;
        float x, y, z;
        if (!machine.getToolPosition(x, y, z)) {
            result.toolFound = false;
            break;
        }
        const float bearing = polarOf(x, z).bearing;
        if (!first) {
            result.sweep += float(std::hypot(double(x - lastX), double(z - lastZ)));
            const float turn = std::fabs(bearing - lastBearing);
            result.turning += std::min(turn, 360 - turn);
        }
        first = false;
        lastX = x;
        lastZ = z;
        lastBearing = bearing;
    }
    machine.parameters[joint] = standing;
    return result;
}

// The nearest and farthest radius seen on each whole degree of bearing.
class BearingTable {
public:
    explicit BearingTable(ReachEnvelope& envelope) : envelope(envelope) {
        envelope.nearest.assign(ReachEnvelope::BearingCount, -1);
        envelope.farthest.assign(ReachEnvelope::BearingCount, -1);
    }

    void note(Polar point) {
        const int count = ReachEnvelope::BearingCount;
        const int bearing = ((int(std::floor(point.bearing)) % count) + count) % count;
        float& nearest = envelope.nearest[bearing];
        float& farthest = envelope.farthest[bearing];
        if (farthest < 0) {
            nearest = farthest = point.radius;
        } else {
            nearest = std::min(nearest, point.radius);
            farthest = std::max(farthest, point.radius);
        }
    }

    // Notes b, and every degree between a and b when the two are close.
    void join(Polar a, Polar b) {
        float turn = b.bearing - a.bearing;
        if (turn > 180) turn -= 360;
        if (turn < -180) turn += 360;
        if (a.radius < AtBase || b.radius < AtBase || std::fabs(turn) > MaxJoinedDegrees) {
            note(b);
            return;
        }
        const int steps = int(std::ceil(std::fabs(turn))) + 1;
        for (int s = 1; s <= steps; ++s) {
            const float t = float(s) / float(steps);
            note({a.bearing + turn * t, a.radius + (b.radius - a.radius) * t});
        }
    }

private:
    ReachEnvelope& envelope;
};

}  // namespace

std::optional<ReachEnvelope> ReachEnvelope::of(Machine& machine) {
    SavedParameters saved(machine);
    // The base at the origin, facing world +X.
    machine.parameters[0] = 0;
    machine.parameters[1] = 0;
    machine.parameters[2] = 0;

    // 1. The joints that move the tool across the ground. The one that turns
    // it round the most is sampled innermost, so that its neighbouring
    // samples can be joined along the bearing.
    std::vector<std::size_t> joints;
    float mostTurning = -1;
    std::size_t innermost = 0;
    for (std::size_t j = 3; j < machine.parameters.size(); ++j) {
        const std::pair<float, float> range = machine.parameterRanges[j];
        if (!(range.first < range.second)) continue;
        const JointProbe p = probe(machine, j);
        if (!p.toolFound) return std::nullopt;
        if (p.sweep < NoSweep) continue;
        if (p.turning > mostTurning) {
            mostTurning = p.turning;
            innermost = joints.size();
        }
        joints.push_back(j);
    }
    if (!joints.empty()) std::swap(joints[innermost], joints.back());

    std::vector<std::vector<float>> values;
    if (!joints.empty()) {
        const double others = double(joints.size() - 1);
        int turning = int(std::pow(SampleBudget, 1 / (others + 1)));
        turning = std::max(turning, int(std::ceil(mostTurning / TurningStepDegrees)) + 1);
        turning = std::clamp(turning, 2, MostSamples);
        const int perJoint =
            others > 0
                ? std::clamp(int(std::pow(SampleBudget / turning, 1 / others)), 2, MostSamples)
                : 0;
        for (std::size_t k = 0; k < joints.size(); ++k) {
            const bool last = k + 1 == joints.size();
            values.push_back(
                sampleValues(machine.parameterRanges[joints[k]], last ? turning : perJoint));
        }
    }

    // 2. Every combination of the joints' values, the innermost joint
    // fastest, counted like an odometer.
    ReachEnvelope envelope;
    BearingTable table(envelope);
    std::vector<std::size_t> at(joints.size(), 0);
    Polar last{0, 0};
    for (bool more = true; more;) {
        for (std::size_t k = 0; k < joints.size(); ++k)
            machine.parameters[joints[k]] = values[k][at[k]];
        float x, y, z;
        if (!machine.getToolPosition(x, y, z)) return std::nullopt;
        const Polar here = polarOf(x, z);
        if (joints.empty() || at.back() == 0)
            table.note(here);
        else
            table.join(last, here);
        last = here;

        more = false;
        for (std::size_t k = joints.size(); k-- > 0;) {
            if (++at[k] < values[k].size()) {
                more = true;
                break;
            }
            at[k] = 0;
        }
    }

    for (int b = 0; b < BearingCount; ++b) {
        if (envelope.farthest[b] > envelope.farthestRadius) {
            envelope.farthestRadius = envelope.farthest[b];
            envelope.farthestBearing = b;
        }
    }
    envelope.outline = envelope.outlines();
    envelope.measureStrides();
    return envelope;
}

bool ReachEnvelope::kept(std::size_t line, int i, int k) const {
    return i % k == 0 || i + 1 == int(outline[line].size()) || corner[line][std::size_t(i)];
}

int ReachEnvelope::blockStrideWithin(std::size_t line, std::size_t block, float tolerance) const {
    const std::array<float, MostStride + 1>& deviation = blocks[line][block].deviation;
    for (int k = BlockPoints; k > 1; --k)
        if (BlockPoints % k == 0 && deviation[std::size_t(k)] <= tolerance) return k;
    return 1;
}

void ReachEnvelope::measureStrides() {
    corner.assign(outline.size(), {});
    blocks.clear();
    for (std::size_t line = 0; line < outline.size(); ++line) {
        const std::vector<GroundPoint>& points = outline[line];
        const int n = int(points.size());
        // A point is a corner where it lies off the line through its two
        // neighbours by more than CornerSagittas times as far as a point of a
        // circle of its radius, one degree on, would.
        corner[line].assign(std::size_t(n), false);
        for (int i = 0; i < n; ++i) {
            const GroundPoint p = points[std::size_t(i)];
            const double sagitta = std::hypot(double(p.x), double(p.z)) * OneDegreeSagitta;
            corner[line][std::size_t(i)] =
                n < 3 ||
                distanceToSegment(p, points[std::size_t((i + n - 1) % n)],
                                  points[std::size_t((i + 1) % n)]) > CornerSagittas * sagitta;
        }
        measureBlocks(line);
    }
}

void ReachEnvelope::measureBlocks(std::size_t line) {
    const std::vector<GroundPoint>& points = outline[line];
    const int n = int(points.size());
    const int last = std::max(n - 1, 0);
    std::vector<Block>& lineBlocks = blocks.emplace_back();
    if (n == 0) return;
    for (int start = 0; start == 0 || start < last; start += BlockPoints) {
        // The block's points run from `start` to `end`, both kept at any
        // stride (a multiple of BlockPoints, or the line's last point).
        const int end = std::min(start + BlockPoints, last);
        Block block{{0, 0}, 0, {}};
        for (int i = start; i <= end; ++i) {
            block.centre.x += points[std::size_t(i)].x / float(end - start + 1);
            block.centre.z += points[std::size_t(i)].z / float(end - start + 1);
        }
        for (int i = start; i <= end; ++i)
            block.reach = std::max(
                block.reach, float(std::hypot(double(points[std::size_t(i)].x) - block.centre.x,
                                              double(points[std::size_t(i)].z) - block.centre.z)));
        for (int k = 2; k <= BlockPoints; ++k) {
            if (BlockPoints % k != 0) continue;
            float worst = 0;
            int from = start;
            for (int i = start + 1; i <= end; ++i) {
                if (i < end && !kept(line, i, k)) continue;
                const GroundPoint a = points[std::size_t(from)], b = points[std::size_t(i)];
                for (int j = from + 1; j < i; ++j)
                    worst = std::max(worst, distanceToSegment(points[std::size_t(j)], a, b));
                from = i;
            }
            block.deviation[std::size_t(k)] = worst;
        }
        lineBlocks.push_back(block);
    }
}

ReachEnvelope::GroundPoint ReachEnvelope::pointAt(int bearing, float radius) {
    const double angle = (bearing + 0.5) * Pi / 180;
    return {float(radius * std::cos(angle)), float(-radius * std::sin(angle))};
}

std::vector<std::vector<ReachEnvelope::GroundPoint>> ReachEnvelope::outlines() const {
    std::vector<std::vector<GroundPoint>> lines;
    const int reached =
        int(std::count_if(farthest.begin(), farthest.end(), [](float r) { return r >= 0; }));
    if (reached == 0) return lines;
    if (reached == BearingCount) {
        lines.emplace_back();
        lines.emplace_back();
        for (int b = 0; b < BearingCount; ++b) {
            lines[0].push_back(pointAt(b, farthest[b]));
            lines[1].push_back(pointAt(b, nearest[b]));
        }
        return lines;
    }
    // Each run of reached bearings, starting after an unreached one so that a
    // run across 0 degrees stays whole.
    int start = 0;
    while (reaches(start)) ++start;
    for (int i = 1; i <= BearingCount; ++i) {
        const int b = (start + i) % BearingCount;
        if (!reaches(b)) continue;
        const int prev = (b + BearingCount - 1) % BearingCount;
        if (!reaches(prev)) lines.emplace_back();
        lines.back().push_back(pointAt(b, farthest[b]));
        const int next = (b + 1) % BearingCount;
        if (!reaches(next)) {
            // Back along the nearest reach to the run's first bearing.
            std::vector<GroundPoint>& line = lines.back();
            const int length = int(line.size());
            for (int k = 0; k < length; ++k) {
                const int back = (b - k + BearingCount) % BearingCount;
                line.push_back(pointAt(back, nearest[back]));
            }
        }
    }
    return lines;
}
