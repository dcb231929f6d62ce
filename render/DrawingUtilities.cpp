/*
 * Draws a cube and a checkered ground, and switches on the depth and stencil state for marking
 * pixels. Both shapes send a normal and a colour with their quads, so lit and unlit drawing work
 * alike. The cube puts the matrix back, but the colour, normal and stencil settings stay as set
 * here for whatever is drawn next.
 */
#include "render/DrawingUtilities.h"

#include <GL/gl.h>

namespace {

struct CubeFace {
    double normal[3];
    double corners[4][3];
};

// Unit cube about the origin; every face winds counter-clockwise from outside.
constexpr CubeFace CubeFaces[6] = {
    {{0, 0, 1}, {{0.5, 0.5, 0.5}, {-0.5, 0.5, 0.5}, {-0.5, -0.5, 0.5}, {0.5, -0.5, 0.5}}},
    {{0, 0, -1}, {{0.5, 0.5, -0.5}, {0.5, -0.5, -0.5}, {-0.5, -0.5, -0.5}, {-0.5, 0.5, -0.5}}},
    {{0, 1, 0}, {{0.5, 0.5, 0.5}, {0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5}, {-0.5, 0.5, 0.5}}},
    {{0, -1, 0}, {{0.5, -0.5, 0.5}, {-0.5, -0.5, 0.5}, {-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}}},
    {{1, 0, 0}, {{0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5}}},
    {{-1, 0, 0}, {{-0.5, 0.5, 0.5}, {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}, {-0.5, -0.5, 0.5}}},
};

}  // namespace

void drawCube(float x, float y, float z, float size, float yaw) {
    glPushMatrix();
    glTranslated(x, y, z);
    // The scale is equal on all axes, so it may come before the turn; unequal factors here would
    // shear a turned cube.
    glScalef(size, size, size);
    glRotatef(yaw, 0, 1, 0);
    glColor3d(0.5, 0.3, 0.1);
    glBegin(GL_QUADS);
    for (const CubeFace& face : CubeFaces) {
        glNormal3d(face.normal[0], face.normal[1], face.normal[2]);
        for (const auto& c : face.corners) glVertex3d(c[0], c[1], c[2]);
    }
    glEnd();
    glPopMatrix();
}

void drawCheckerFloor(float size, int tiles) {
    const float start = -size / 2;
    // Size 10 with 4 tiles starts at -5 and steps by 2.5.
    const float stepX = (size / 2 - start) / tiles;
    const float stepZ = stepX;
    glBegin(GL_QUADS);
    float x = start;
    for (int i = 0; i < tiles; ++i) {
        float z = start;
        for (int j = 0; j < tiles; ++j) {
            if ((i + j) % 2 == 1)
                glColor3f(0.7f, 0.7f, 0.7f);
            else
                glColor3f(0.3f, 0.3f, 0.3f);
            glNormal3f(0, 1, 0);
            // Wound counter-clockwise seen from above, to agree with the upward normal.
            glVertex3d(x, 0, z);
            glVertex3d(x, 0, z + stepZ);
            glVertex3d(x + stepX, 0, z + stepZ);
            glVertex3d(x + stepX, 0, z);
            z += stepZ;
        }
        x += stepX;
    }
    glEnd();
}

void markFloorStencil() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // The middle action covers a failed depth test, so hidden fragments mark their pixel too.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilMask(1);
}
