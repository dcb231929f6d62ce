/*
 * Finds a colour's material by a linear search on exact equality, so that triangles of one colour
 * share an index and a near match adds another.
 */
#include "export/SceneModel.h"

#include <cstdio>

int SceneModel::materialOf(const float (&colour)[3]) {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const float* c = materials[i].colour;
        if (c[0] == colour[0] && c[1] == colour[1] && c[2] == colour[2]) return int(i);
    }
    char name[48];
    std::snprintf(name, sizeof name, "colour %.3g %.3g %.3g", colour[0], colour[1], colour[2]);
    materials.push_back({name, {colour[0], colour[1], colour[2]}});
    return int(materials.size() - 1);
}
