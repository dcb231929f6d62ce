/*
 * Follows a drawing's matrix calls on a stack of its own and keeps a history of them. A push
 * copies the top frame, each added step multiplies onto that copy, and a pop drops it. Named
 * pushes also open a level, which is updated with every step made in it. The levels and steps
 * outlive the stack, so they can be read after the draw until the next first push clears them.
 */
#include "machines/TransformChain.h"

#include <cmath>
#include <cstdio>

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

TransformChain::Matrix callMatrix(TransformChain::Kind kind, const double (&v)[4]) {
    TransformChain::Matrix m = TransformChain::identity();
    switch (kind) {
    case TransformChain::Translate:
        m[12] = v[0];
        m[13] = v[1];
        m[14] = v[2];
        break;
    case TransformChain::Scale:
        m[0] = v[0];
        m[5] = v[1];
        m[10] = v[2];
        break;
    case TransformChain::Rotate: {
        // GL's rotation about the axis made unit length, the angle in degrees.
        const double length = std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        // An axis of length zero has no direction, so the matrix stays the identity instead of
        // dividing by zero.
        if (length == 0) break;
        const double x = v[1] / length, y = v[2] / length, z = v[3] / length;
        const double a = v[0] * std::acos(-1.0) / 180;
        // For 90 degrees about z, c is 0 and s is 1, so m[1] is 1 and m[4] is -1: the x axis turns
        // onto y.
        const double c = std::cos(a), s = std::sin(a), t = 1 - c;
        m[0] = x * x * t + c;
        m[1] = y * x * t + z * s;
        m[2] = x * z * t - y * s;
        m[4] = x * y * t - z * s;
        m[5] = y * y * t + c;
        m[6] = y * z * t + x * s;
        m[8] = x * z * t + y * s;
        m[9] = y * z * t - x * s;
        m[10] = z * z * t + c;
        break;
    }
    }
    return m;
}

}  // namespace

std::string TransformChain::Step::text() const {
    switch (kind) {
    case Translate:
        return "translate " + number(value[0]) + " " + number(value[1]) + " " + number(value[2]);
    case Scale:
        if (value[0] == value[1] && value[1] == value[2]) return "scale " + number(value[0]);
        return "scale " + number(value[0]) + " " + number(value[1]) + " " + number(value[2]);
    case Rotate: {
        std::string axis;
        // Only a positive axis gets a letter, whatever its length. A negative one turns the other
        // way, so it is written out in full.
        if (value[2] == 0 && value[3] == 0 && value[1] > 0) axis = "x";
        if (value[1] == 0 && value[3] == 0 && value[2] > 0) axis = "y";
        if (value[1] == 0 && value[2] == 0 && value[3] > 0) axis = "z";
        if (axis.empty())
            axis = "(" + number(value[1]) + ", " + number(value[2]) + ", " + number(value[3]) + ")";
        return "rotate " + number(value[0]) + " about " + axis;
    }
    }
    return {};
}

const TransformChain::Level* TransformChain::toolLevel() const {
    for (const Level& level : levels)
        if (level.tool) return &level;
    return levels.empty() ? nullptr : &levels.back();
}

bool TransformChain::chainEnd(double (&point)[3]) const {
    const Level* level = toolLevel();
    if (!level) return false;
    // The last column of a column-major matrix is where the frame's origin lands.
    point[0] = level->world[12];
    point[1] = level->world[13];
    point[2] = level->world[14];
    return true;
}

std::string TransformChain::path(int level) const {
    std::string name = levels[level].name;
    // Climbs the parents until -1, putting each name in front. The given index must be a valid
    // level.
    for (int up = levels[level].parent; up >= 0; up = levels[up].parent)
        name = levels[up].name + "/" + name;
    return name;
}

void TransformChain::push(const char* level) {
    if (stack.empty()) {
        levels.clear();
        steps.clear();
        // This base frame stays under the machine's own first push and belongs to no level, which
        // makes that push's parent -1.
        stack.push_back({identity(), identity(), -1});
    }
    Frame frame = stack.back();
    if (level) {
        const int parent = frame.level;
        const int depth = parent < 0 ? 0 : levels[parent].depth + 1;
        // The new level starts in its parent's current frame, so its world matrix is right even
        // before its first step.
        levels.push_back({level, parent, depth, identity(), frame.world, false});
        frame.level = int(levels.size()) - 1;
        frame.local = identity();
    }
    stack.push_back(frame);
}

void TransformChain::pop() {
    if (stack.empty()) return;
    stack.pop_back();
    // Back out of the machine's first push: the next draw starts afresh.
    if (stack.size() == 1) stack.clear();
}

void TransformChain::add(Kind kind, const double (&value)[4], const char* driver,
                         const char* alsoDriver) {
    if (stack.empty()) return;
    Frame& frame = stack.back();
    Step step{frame.level,
              kind,
              {value[0], value[1], value[2], value[3]},
              {driver, alsoDriver},
              callMatrix(kind, value),
              {}};
    // The new step goes on the right, so it acts on points before the earlier ones. After
    // translate 70 0 10 and scale 30, the point (1, 0, 0) lands at (100, 0, 10).
    frame.world = product(frame.world, step.local);
    frame.local = product(frame.local, step.local);
    step.world = frame.world;
    // Steps inside an unnamed push update the enclosing level too, and a pop does not take that
    // back.
    if (frame.level >= 0) {
        levels[frame.level].world = frame.world;
        levels[frame.level].local = frame.local;
    }
    steps.push_back(step);
}

void TransformChain::markTool() {
    const int level = currentLevel();
    if (level >= 0) levels[level].tool = true;
}

int TransformChain::currentLevel() const {
    return stack.empty() ? -1 : stack.back().level;
}

TransformChain::Matrix TransformChain::identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Gives a times b, so b acts on a point first. The sums need m to start at zero.
TransformChain::Matrix TransformChain::product(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}
