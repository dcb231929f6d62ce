/*
 * Hands the floor, rocks and machines to a visitor, whose default methods draw them.
 */
#include "scene/SceneWalk.h"

#include "machines/Machine.h"
#include "render/DrawingUtilities.h"

void SceneVisitor::floor() {
    drawCheckerFloor(200, 10);
}

void SceneVisitor::rock(const Rock& rock, std::size_t) {
    drawCube(rock.x, rock.y, rock.z, 2, 0);
}

void SceneVisitor::machine(Machine& machine, std::size_t) {
    machine.draw();
}

void walkScene(const std::vector<Rock>& rocks, const std::vector<Machine*>& machines,
               SceneVisitor& visitor) {
    visitor.floor();
    for (std::size_t i = 0; i < rocks.size(); ++i) visitor.rock(rocks[i], i);
    // Entries are dereferenced unchecked, so none may be null; the index is the position in the
    // list, from 0.
    for (std::size_t i = 0; i < machines.size(); ++i) visitor.machine(*machines[i], i);
}
