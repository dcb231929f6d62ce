/*
 * Wraps a truck's drawing in a matrix push and pop, with one further pair nested around each
 * wheel.
 */
#include "machines/wheeled/TruckFrame.h"

#include <GL/gl.h>

float TruckFrame::open(float x, float y, float z, float heading) {
    glPushMatrix();
    glTranslated(x, y, z);
    // Scaling comes after the translation, so x, y and z stay in world units.
    const float scale = TruckScale;
    glScalef(scale, scale, scale);
    glRotatef(heading, 0, 1, 0);
    return scale - 1;
}

void TruckFrame::close() {
    glPopMatrix();
}

void placeWheels(const double* axleX, int axleCount, const std::function<void()>& drawWheel) {
    constexpr double WheelCentreY = 1.5;
    constexpr double RowZ[] = {2.1, -2.1};
    for (double z : RowZ) {
        for (int i = 0; i < axleCount; ++i) {
            glPushMatrix();
            glTranslated(axleX[i], WheelCentreY, z);
            drawWheel();
            glPopMatrix();
        }
    }
}
