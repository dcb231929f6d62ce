#ifndef MOUNDRY_SCENE_SCENEWALK_H
#define MOUNDRY_SCENE_SCENEWALK_H

#include "scene/Rock.h"

#include <cstddef>
#include <vector>

class Machine;

// One visit of everything the site view draws, in its drawing order: the
// floor, the rocks in list order, the machines in list order. The view draws
// through it and picking names the machines through it, so the two cannot
// disagree about what is in the scene. By default each visit draws what it
// visits as the view does, with the modelview current; a visitor overrides
// what it does otherwise (names a machine first, draws nothing for the
// floor, gathers what a machine draws).
class SceneVisitor {
public:
    virtual ~SceneVisitor() = default;

    // The checkerboard ground.
    virtual void floor();
    // One rock, `index` in the site's list.
    virtual void rock(const Rock& rock, std::size_t index);
    // One machine, `index` in the site's list (the machine list's line - 1).
    virtual void machine(Machine& machine, std::size_t index);
};

// Visits the floor, then every rock, then every machine.
void walkScene(const std::vector<Rock>& rocks, const std::vector<Machine*>& machines,
               SceneVisitor& visitor);

#endif
