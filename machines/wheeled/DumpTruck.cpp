#include "machines/wheeled/DumpTruck.h"

#include "machines/MachineCamera.h"
#include "machines/wheeled/TruckFrame.h"
#include "machines/wheeled/TruckWheel.h"
#include "render/ProfilePrism.h"

#include <GL/gl.h>

#include <cmath>

DumpTruck::DumpTruck(const char* name, float x, float z, float heading, float bed)
    : Machine(name, 4) {
    // The slider starts at 1, while the truck itself starts with its bed flat
    // at 0: once the user touches the slider the bed cannot be made flat again.
    setStartPose(x, z, heading,
                 {{"Bucket", 1, 90, bed, "tip of the bed, positive lifts its front", "degrees"}});
}

void DumpTruck::draw() {
    drawDumpTruck(parameters[0], 0, parameters[1], parameters[2], parameters[3]);
}

// 1. truck frame, 2. red chassis, 3. the bed on its hinge, 4. six wheels:
// the front axle and the two rear axles of the +Z row, then of the -Z row.
void DumpTruck::drawDumpTruck(float x, float y, float z, float heading, float bedAngle) {
    TruckFrame::draw(drawing, name.c_str(), x, y, z, heading, [&](float normalLength) {
        drawing.base("Orientation");
        glColor3d(1, 0, 0);

        // Chassis, nose at +X: nose front, bonnet, windshield, cab roof, back
        // of the cab, deck, rear end, underside (P7 back to P0). Several
        // normals do not face the way their side does (the back of the cab,
        // the deck, the rear end, the underside): that is how the chassis is
        // lit, leave them.
        drawing.part("Chassis");
        constexpr double TruckX[] = {5, 5, 4, 3, 1, 0, -5, -5};
        constexpr double TruckY[] = {2, 4, 4, 6, 6, 3, 3, 2};
        constexpr double NormalX[] = {1, 0, 1, 0, 1, -1, 0, -1};
        constexpr double NormalY[] = {0, 1, 0, 1, 0, 0, 1, 0};
        drawPrismPart({ProfileOutline(TruckX, TruckY, NormalX, NormalY),
                       {2, -2},
                       SideOrder::SecondDepthFirst,
                       normalLength});

        drawBed(bedAngle, normalLength);

        constexpr double AxleX[] = {2.7, -1.5, -4};
        // Each wheel is a part of its own, all named "Wheel", fixed to the chassis.
        placeWheels(drawing, AxleX, [&] {
            drawing.part("Wheel", "Chassis");
            drawWheel(normalLength);
        });
    });
}

// The bed turns by bedAngle degrees about the hinge line through (-5, 3),
// parallel to Z, at the rear end of the deck: a positive angle lifts its
// front and tips the load out over the rear.
void DumpTruck::drawBed(float bedAngle, float normalLength) {
    drawing.push("bed");
    drawing.translate(-5, 3, 0);
    drawing.rotate(bedAngle, 0, 0, 1, "Bucket");
    drawing.joint("Bucket");
    drawing.tool();
    drawing.translate(5, -3, 0);
    glColor3d(0.5, 0.5, 0.5);

    // Front wall (rising behind the cab to one unit above its roof), floor,
    // tailgate; the top from P3 back to P0 is open. The floor's front end
    // sits 0.01 above the deck so the two never share a plane. The tailgate
    // normal is the sine and cosine of the plain number 45 taken as radians,
    // not of 45 degrees: it is part of the bed's shading.
    drawing.part("Bed");
    constexpr double TruckX[] = {1, 0, -5, -6};
    constexpr double TruckY[] = {7, 3.01, 3, 5};
    const double NormalX[] = {1, 0, -std::sin(45.0)};
    const double NormalY[] = {0, 1, -std::cos(45.0)};
    drawPrismPart({ProfileOutline(TruckX, TruckY, NormalX, NormalY),
                   {2, -2},
                   SideOrder::SecondDepthFirst,
                   normalLength});

    drawing.pop();
}

void DumpTruck::drawWheel(float normalLength) {
    drawTruckWheel(normalLength, {0.1, 0.1, 0.1}, {0.5, 0.5, 0.5});
}

// The drop point is the model point (-5 + 2 cos b, 3.5 + 2 sin b), scaled and
// turned with the heading: it swings about (-5, 3.5), half a unit above the
// drawn hinge, so it does not stay fixed on the tipping bed. The angles go
// through DEG2RAD, so at large headings the point drifts slightly from the
// drawn truck, which turns by the exact angle.
bool DumpTruck::getToolPosition(float& x, float& y, float& z) {
    const float scale = TruckScale;
    const float heading = parameters[2] * DEG2RAD;
    const float bed = parameters[3] * DEG2RAD;
    const float r = scale * -5 + scale * 2 * std::cos(bed);
    x = parameters[0] + std::cos(heading) * r;
    y = scale * 3.5f + scale * 2 * std::sin(bed);
    z = parameters[1] - std::sin(heading) * r;
    return true;
}

// The chase camera stands at (X + 25, 50, Z + 80), pitched 20 degrees down
// and turned 20 degrees toward -X. It follows the truck's position, never
// its heading or bed.
void DumpTruck::setupMachineView(float aspect) {
    const float x = parameters[0], z = parameters[1];
    loadChaseCamera(aspect, 20, x + 25, 50, z + 80);
}

// The driver's eye stands 15 world units ahead of the truck origin and 22 up,
// half a model unit in front of the windshield, looking level along the
// truck's forward axis (cos h, 0, -sin h).
bool DumpTruck::setupDriverView(float aspect) {
    const float x = parameters[0], z = parameters[1], heading = parameters[2];
    loadSeatCamera(aspect, x, z, heading, 15, 22);
    return true;
}
