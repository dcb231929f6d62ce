/*
 * Builds the fixed-function view matrices: each camera first calls the shared perspective loader,
 * then multiplies its own moves onto the identity modelview that leaves.
 */
#include "machines/MachineCamera.h"

#include "render/ClipPlanes.h"

#include <GL/gl.h>
#include <GL/glu.h>

void loadMachinePerspective(float fieldOfView, float aspect) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, aspect, NearPlane, FarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void loadChaseCamera(float aspect, float pitch, float eyeX, float eyeY, float eyeZ) {
    loadMachinePerspective(40, aspect);
    glRotatef(pitch, 1, 0, 0);
    glRotatef(-20, 0, 1, 0);
    glTranslatef(-eyeX, -eyeY, -eyeZ);
}

void loadSeatCamera(float aspect, float x, float z, float turn, float ahead, float height) {
    loadMachinePerspective(70, aspect);
    glRotatef(90, 0, 1, 0);
    glTranslatef(-ahead, 0, 0);
    glRotatef(-turn, 0, 1, 0);
    glTranslatef(ahead, 0, 0);
    // With x = 10, ahead = 20 and turn = 0, the X moves sum to -30, so the eye is at 30.
    glTranslatef(-x - ahead, -height, -z);
}
