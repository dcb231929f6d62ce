/*
 * Opens the matrix levels trucks are drawn in: open() leaves the truck's own level pushed for
 * TruckFrame::draw to pop, while placeWheels() pushes and pops one per wheel.
 */
#include "machines/wheeled/TruckFrame.h"

#include <GL/gl.h>

float TruckFrame::open(DrawingRecord& drawing, const char* level, float x, float y, float z,
                       float heading) {
    drawing.push(level);
    // Translating before the scale keeps x, y and z in world units.
    drawing.translate(x, y, z, "X", "Z");
    const float scale = TruckScale;
    drawing.scale(scale);
    drawing.rotate(heading, 0, 1, 0, "Orientation");
    return scale - 1;
}

void placeWheels(DrawingRecord& drawing, const double* axleX, int axleCount,
                 const std::function<void()>& drawWheel) {
    constexpr double WheelCentreY = 1.5;
    constexpr double RowZ[] = {2.1, -2.1};
    // The crane has the most wheels, ten.
    static const char* const WheelLevel[] = {"wheel 1", "wheel 2", "wheel 3", "wheel 4",
                                             "wheel 5", "wheel 6", "wheel 7", "wheel 8",
                                             "wheel 9", "wheel 10"};
    // Counts on across both rows: with three axles the second row starts at index 3, "wheel 4".
    int wheel = 0;
    for (double z : RowZ) {
        for (int i = 0; i < axleCount; ++i, ++wheel) {
            drawing.push(wheel < 10 ? WheelLevel[wheel] : "wheel");
            drawing.translate(axleX[i], WheelCentreY, z);
            drawWheel();
            drawing.pop();
        }
    }
}
