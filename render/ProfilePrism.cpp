/*
 * Turns an outline and two depths into immediate-mode GL polygons. drawPrismPart sends both faces
 * first and then the sides, scaling each side's tabled normal by the part's normal length on the
 * way.
 */
#include "render/ProfilePrism.h"

#include <GL/gl.h>

void drawPrismPart(const PrismPart& part) {
    const ProfileOutline& outline = part.outline;
    drawPrismCaps(outline, part.depth, part.normalLength);

    const bool firstFirst = part.order == SideOrder::FirstDepthFirst;
    const double zFirst = firstFirst ? part.depth.first : part.depth.second;
    const double zSecond = firstFirst ? part.depth.second : part.depth.first;
    // Outlines built without normals have sideCount 0, so their null normal tables are never read.
    for (int i = 0; i < outline.sideCount; ++i)
        drawOutlineSide(outline, i, zFirst, zSecond, part.normalLength * outline.normalX[i],
                        part.normalLength * outline.normalY[i]);
}

void drawPrismCaps(const ProfileOutline& outline, const DepthRange& depth, double normalLength) {
    // With depths 2 and -2 and length 1, the face at 2 gets normal +1 and the one at -2 gets -1.
    const double away = depth.first > depth.second ? normalLength : -normalLength;
    drawOutlineFace(outline, depth.first, away);
    drawOutlineFace(outline, depth.second, -away);
}

void drawOutlineFace(const ProfileOutline& outline, double z, double normalZ) {
    // GL fills a polygon reliably only when it is convex, so the outline has to be.
    glBegin(GL_POLYGON);
    glNormal3d(0, 0, normalZ);
    for (int i = 0; i < outline.count; ++i) glVertex3d(outline.x[i], outline.y[i], z);
    glEnd();
}

void drawOutlineSide(const ProfileOutline& outline, int i, double zFirst, double zSecond,
                     double normalX, double normalY) {
    // Wraps at the end: with 4 points, side 3 joins point 3 to point 0.
    const int next = (i + 1) % outline.count;
    glBegin(GL_POLYGON);
    glNormal3d(normalX, normalY, 0);
    glVertex3d(outline.x[i], outline.y[i], zFirst);
    glVertex3d(outline.x[i], outline.y[i], zSecond);
    glVertex3d(outline.x[next], outline.y[next], zSecond);
    glVertex3d(outline.x[next], outline.y[next], zFirst);
    glEnd();
}
