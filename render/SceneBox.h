#ifndef MOUNDRY_RENDER_SCENEBOX_H
#define MOUNDRY_RENDER_SCENEBOX_H

#include <algorithm>
#include <cmath>
#include <limits>

// An axis-aligned box in world coordinates that grows to hold the points
// given to it: the extent of a machine, or of the whole site.
struct SceneBox {
    float min[3] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::infinity()};
    float max[3] = {-std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()};

    bool empty() const { return !(min[0] <= max[0] && min[1] <= max[1] && min[2] <= max[2]); }
    void add(float x, float y, float z) {
        const float point[] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            min[i] = std::min(min[i], point[i]);
            max[i] = std::max(max[i], point[i]);
        }
    }
    void add(const SceneBox& other) {
        if (other.empty()) return;
        add(other.min[0], other.min[1], other.min[2]);
        add(other.max[0], other.max[1], other.max[2]);
    }
    float centre(int axis) const { return (min[axis] + max[axis]) / 2; }
    // Half the diagonal: the radius of the sphere about the centre that
    // holds the box.
    float radius() const {
        const float dx = max[0] - min[0], dy = max[1] - min[1], dz = max[2] - min[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
    }
};

#endif
