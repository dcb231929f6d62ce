/*
 * Draws two triangles on odd draws and one on even, since the count is raised before it is used.
 */
#include "support/FlickeringMachine.h"

#include <FL/gl.h>

FlickeringMachine::FlickeringMachine() : Machine("Flicker", 3) {
}

void FlickeringMachine::draw() {
    ++draws;
    drawing.part("Body");
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < 1 + draws % 2; ++t) {
        glVertex3f(0, 1, 0);
        glVertex3f(5, 1, 0);
        glVertex3f(0, 6, 1);
    }
    glEnd();
}
