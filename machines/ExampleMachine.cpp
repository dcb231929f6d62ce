#include "machines/ExampleMachine.h"

#include "machines/MachineCamera.h"
#include "render/DrawingUtilities.h"

#include <GL/gl.h>

ExampleMachine::ExampleMachine(const char* name, float x, float z, float orientation, float size)
    : Machine(name, 4) {
    setStartPose(x, z, orientation,
                 {{"size", 1, 20, size, "edge length of the cube", "world units"}});
}

void ExampleMachine::draw() {
    // The cube's centre stands on the floor, so its lower half is hidden.
    drawCube(parameters[0], 0, parameters[1], parameters[3], parameters[2]);
}

void ExampleMachine::setupMachineView(float aspect) {
    const double x = parameters[0], z = parameters[1], size = parameters[3];
    loadMachinePerspective(40, aspect);
    // Follows the cube's position and size, never its heading.
    glTranslatef(float(-x), float(-size - 2), float(-z - 25 - 2 * size));
}
