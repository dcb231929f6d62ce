#include "machines/wheeled/TruckWheel.h"

#include "machines/Machine.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// The rim angles are the degrees 0, 6, ... 354 from a float counter; every
// disc lists its points in this rising order, counter-clockwise seen from +Z.
// The angle goes into single-precision sine and cosine through DEG2RAD, so
// the 60-gon is very slightly short of a full turn: its last edge, from 354
// back to 0, is a little longer than the others.
constexpr float RimStep = 6;
constexpr float FullTurn = 360;

void drawDisc(double radius, double z, double normalZ) {
    glBegin(GL_POLYGON);
    glNormal3d(0, 0, normalZ);
    for (float a = 0; a < FullTurn; a += RimStep)
        glVertex3d(radius * std::cos(a * DEG2RAD), radius * std::sin(a * DEG2RAD), z);
    glEnd();
}

// One strip per rim angle a, reaching to the next rim angle b. The last strip
// reaches back to the first rim angle rather than to 360, which DEG2RAD would
// put a hair short of 0, so the ring is closed exactly. Each edge carries its
// own outward normal, so every strip is shaded as a piece of a cylinder; the
// normals are float products of the length and the float sine and cosine.
void drawTyre(double radius, double halfWidth, float normalLength) {
    for (float a = 0; a < FullTurn; a += RimStep) {
        const float b = a + RimStep < FullTurn ? a + RimStep : 0;
        const float cosA = std::cos(a * DEG2RAD), sinA = std::sin(a * DEG2RAD);
        const float cosB = std::cos(b * DEG2RAD), sinB = std::sin(b * DEG2RAD);
        glBegin(GL_POLYGON);
        glNormal3d(normalLength * cosA, normalLength * sinA, 0);
        glVertex3d(radius * cosA, radius * sinA, halfWidth);
        glVertex3d(radius * cosA, radius * sinA, -halfWidth);
        glNormal3d(normalLength * cosB, normalLength * sinB, 0);
        glVertex3d(radius * cosB, radius * sinB, -halfWidth);
        glVertex3d(radius * cosB, radius * sinB, halfWidth);
        glEnd();
    }
}

}  // namespace

void drawTruckWheel(float normalLength, const WheelColour& tyre, const WheelColour& hub) {
    constexpr double RimRadius = 1.2, RimHalfWidth = 0.3;
    // The hub stands 0.01 proud of the rim so the two discs never share a plane.
    constexpr double HubRadius = 0.5, HubHalfWidth = 0.31;

    glPushMatrix();
    glColor3d(tyre.r, tyre.g, tyre.b);
    drawDisc(RimRadius, RimHalfWidth, normalLength);
    drawDisc(RimRadius, -RimHalfWidth, -normalLength);
    drawTyre(RimRadius, RimHalfWidth, normalLength);
    glColor3d(hub.r, hub.g, hub.b);
    drawDisc(HubRadius, HubHalfWidth, normalLength);
    drawDisc(HubRadius, -HubHalfWidth, -normalLength);
    glPopMatrix();
}
