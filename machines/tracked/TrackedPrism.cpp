/*
 * Draws the end and side faces of an extruded outline through the shared outline routines, working
 * out each face's normal.
 */
#include "machines/tracked/TrackedPrism.h"

void drawPrismCaps(const ProfileOutline& outline, double zFirst, double zSecond,
                   double normalLength) {
    // Depths 0.5 then 0.3 give +normalLength first, then its negative; -0.5 then -0.3 swap the
    // signs.
    const double away = zFirst > zSecond ? normalLength : -normalLength;
    drawOutlineFace(outline, zFirst, away);
    drawOutlineFace(outline, zSecond, -away);
}

void drawPrismSides(const ProfileOutline& outline, int sideCount, double zFirst, double zSecond,
                    double normalX, double normalY) {
    for (int i = 0; i < sideCount; ++i)
        drawOutlineSide(outline, i, zFirst, zSecond, normalX, normalY);
}

void drawPrismSides(const ProfileOutline& outline, int sideCount, double zFirst, double zSecond,
                    const EdgeDirections& directions, double normalLength) {
    // Both direction tables must hold at least sideCount entries.
    for (int i = 0; i < sideCount; ++i)
        drawOutlineSide(outline, i, zFirst, zSecond, normalLength * directions.x[i],
                        normalLength * directions.y[i]);
}
