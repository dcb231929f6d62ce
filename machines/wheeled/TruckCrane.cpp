#include "machines/wheeled/TruckCrane.h"

#include "machines/MachineCamera.h"
#include "machines/wheeled/TruckFrame.h"
#include "machines/wheeled/TruckWheel.h"
#include "render/ProfilePrism.h"

#include <GL/gl.h>

#include <cmath>

// The joint chain, from the world inward: truck origin, scale, heading; up 2
// onto the deck; spin about +Y; up 4 to the boom pivot; arm about +Z; the
// boom. In the boom's frame the first inner section slides out by
// extension1 along +X and the second by a further extension2; the cable hangs
// from (10 + extension1 + extension2, 0, 0), where the arm is turned back so
// it hangs plumb.

TruckCrane::TruckCrane(const char* name, float x, float z, float heading, float spinAngle,
                       float arm, float extension1, float extension2, float drop)
    : Machine(name, 8) {
    // The two section sliders carry these labels on screen, spelt so.
    setStartPose(
        x, z, heading,
        {
            {"Spin", -180, 180, spinAngle, "turn of the upper works on the heading", "degrees"},
            {"Arm", 0, 80, arm, "boom angle, positive raises it", "degrees"},
            {"Extention 1", 0, 10, extension1, "how far the first inner boom section slides out",
             "model units"},
            {"Extention 2", 0, 10, extension2, "how far the second inner boom section slides out",
             "model units"},
            {"Drop", 2, 22, drop, "cable length down to the hook", "model units"},
        });
}

void TruckCrane::draw() {
    drawTruckCrane(parameters[0], 0, parameters[1], parameters[2], parameters[3], parameters[4],
                   parameters[5], parameters[6], parameters[7]);
}

// 1. truck frame, 2. red chassis, 3. turntable with boom and hook on the deck,
// 4. ten wheels: five axles front to back in the +Z row, then the -Z row.
void TruckCrane::drawTruckCrane(float x, float y, float z, float heading, float spinAngle,
                                float arm, float extension1, float extension2, float drop) {
    TruckFrame::draw(drawing, name.c_str(), x, y, z, heading, [&](float normalLength) {
        drawing.base("Orientation");
        glColor3d(1, 0, 0);

        // Chassis, cab at +X: lower front bevel, front, windshield, cab roof,
        // back of the cab, deck, rear end, underside (P7 back to P0). The
        // windshield normal is the cosine and sine of the plain number 20
        // taken as radians, not of 20 degrees: it is part of the cab's
        // shading.
        drawing.part("Chassis");
        constexpr double TruckX[] = {9, 10, 10, 9, 6, 6, -4, -4};
        constexpr double TruckY[] = {1, 2, 3, 5, 5, 2, 2, 1};
        const double NormalX[] = {0, 1, std::cos(20.0), 0, -1, 0, -1, 0};
        const double NormalY[] = {-1, 0, std::sin(20.0), 1, 0, 1, 0, -1};
        drawPrismPart({ProfileOutline(TruckX, TruckY, NormalX, NormalY),
                       {2, -2},
                       SideOrder::SecondDepthFirst,
                       normalLength});

        drawing.push("turntable");
        drawing.translate(0, 2, 0);
        drawTurntable(spinAngle, arm, extension1, extension2, drop, normalLength);
        drawing.pop();

        constexpr double AxleX[] = {7.5, 5, 2.5, -1, -3.5};
        // Each wheel is a part of its own, all named "Wheel", fixed to the chassis.
        placeWheels(drawing, AxleX, [&] {
            drawing.part("Wheel", "Chassis");
            drawWheel(normalLength);
        });
    });
}

// Stands on the deck (y = 0 here) and turns with the spin; the boom pivot is
// 4 above the deck, one above the turntable's top.
void TruckCrane::drawTurntable(float spinAngle, float arm, float extension1, float extension2,
                               float drop, float normalLength) {
    drawing.push();
    drawing.rotate(spinAngle, 0, 1, 0, "Spin");
    drawing.joint("Spin");
    glColor3d(0.5, 0.5, 0.5);

    // A 3 x 3 x 3 box: the wall at x = -1.5, the top, the wall at x = 1.5;
    // the underside on the deck is open. Both walls' normals point inward,
    // which is how the turntable is lit.
    drawing.part("Turntable");
    constexpr double TruckX[] = {-1.5, -1.5, 1.5, 1.5};
    constexpr double TruckY[] = {0, 3, 3, 0};
    constexpr double NormalX[] = {1, 0, -1};
    constexpr double NormalY[] = {0, 1, 0};
    drawPrismPart({ProfileOutline(TruckX, TruckY, NormalX, NormalY),
                   {1.5, -1.5},
                   SideOrder::SecondDepthFirst,
                   normalLength});

    drawing.push("boom");
    drawing.translate(0, 4, 0);
    drawBoom(arm, extension1, extension2, drop, normalLength);
    drawing.pop();

    drawing.pop();
}

// The outer boom section, raised by arm degrees about its pivot. At arm 0 its
// underside rests on the turntable's top, level with the cab roof.
void TruckCrane::drawBoom(float arm, float extension1, float extension2, float drop,
                          float normalLength) {
    drawing.push();
    drawing.rotate(arm, 0, 0, 1, "Arm");
    drawing.joint("Arm");
    glColor3d(1, 1, 0);

    // Underside, lower and upper rear bevel, top; the slanted front end from
    // P4 back to P0 is open, so the inner sections show through it. Here and
    // in the sections and the hook, TrackX/TrackY are only the names of the
    // outline tables: a crane has no tracks.
    drawing.part("Boom");
    constexpr double TrackX[] = {11, -1, -2, -1, 10};
    constexpr double TrackY[] = {-1, -1, 0, 1, 1};
    constexpr double NormalX[] = {0, 0, -1, 0};
    constexpr double NormalY[] = {-1, -1, 0, 1};
    drawPrismPart({ProfileOutline(TrackX, TrackY, NormalX, NormalY),
                   {0.5, -0.5},
                   SideOrder::FirstDepthFirst,
                   normalLength});

    drawing.push("section 1");
    drawing.translate(extension1, 0, 0, "Extention 1");
    drawing.joint("Extention 1");
    drawBoomSection1(extension2, normalLength);
    drawing.pop();

    // The hanging point lies on the boom's centre line, half a unit behind
    // where the last section's slanted tip crosses it. The distance is summed
    // in float, as the tool point sums it.
    drawing.push("hook");
    drawing.translate(extension1 + 10 + extension2, 0, 0, "Extention 1", "Extention 2");
    drawHook(drop, arm);
    drawing.pop();

    drawing.pop();
}

// The first inner section, slid out of the boom; the second slides out of it.
void TruckCrane::drawBoomSection1(float extension2, float normalLength) {
    drawing.push();
    glColor3d(1, 1, 0);

    // Underside, rear end, top; the front end from P3 back to P0 is open.
    drawing.part("Boom section 1");
    constexpr double TrackX[] = {11, -1, -1, 10};
    constexpr double TrackY[] = {-0.8, -0.8, 0.8, 0.8};
    constexpr double NormalX[] = {0, 0, 0};
    constexpr double NormalY[] = {-1, -1, 1};
    drawPrismPart({ProfileOutline(TrackX, TrackY, NormalX, NormalY),
                   {0.4, -0.4},
                   SideOrder::FirstDepthFirst,
                   normalLength});

    drawing.push("section 2");
    drawing.translate(extension2, 0, 0, "Extention 2");
    drawing.joint("Extention 2");
    drawBoomSection2(normalLength);
    drawing.pop();

    drawing.pop();
}

// The innermost section, closed at its slanted tip.
void TruckCrane::drawBoomSection2(float normalLength) {
    drawing.push();
    glColor3d(1, 1, 0);

    // Underside, rear end, top, slanted tip. The last point repeats the first,
    // so the tip side closes the outline and both faces carry P0 twice. The
    // tip normal is the cosine and sine of the plain number 45 taken as
    // radians, not of 45 degrees: it is part of the boom's shading.
    drawing.part("Boom section 2");
    constexpr double TrackX[] = {11, -1, -1, 10, 11};
    constexpr double TrackY[] = {-0.7, -0.7, 0.7, 0.7, -0.7};
    const double NormalX[] = {0, 0, 0, std::cos(45.0)};
    const double NormalY[] = {-1, -1, 1, std::sin(45.0)};
    drawPrismPart({ProfileOutline(TrackX, TrackY, NormalX, NormalY),
                   {0.3, -0.3},
                   SideOrder::FirstDepthFirst,
                   normalLength});

    drawing.pop();
}

// Hangs from the current origin (the hanging point in the boom's frame).
// 1. Turning back by the arm angle restores the turntable's axes, so the
//    cable and block hang plumb whatever the boom's elevation.
// 2. The block's centre is drop units below the hanging point.
// 3. A dark red cable from the block's centre up to the hanging point. The
//    line width is left at 2 for whatever draws next.
// 4. The red block. Its normals are 1 long, not normalLength, and every
//    side, the underside and the two walls included, carries the upward
//    normal: that is how the block is lit.
void TruckCrane::drawHook(float drop, float arm) {
    drawing.push();
    drawing.rotate(-arm, 0, 0, 1, "Arm");
    drawing.joint("Drop");
    drawing.translate(0, -drop, 0, "Drop");
    drawing.tool();

    glColor3d(0.1, 0, 0);
    glLineWidth(2);
    glBegin(GL_LINES);
    glVertex3d(0, 0, 0);
    glVertex3d(0, drop, 0);
    glEnd();

    // The cable is not part of any solid: the clearance leaves it out.
    glColor3d(1, 0, 0);
    drawing.part("Hook block");
    constexpr double TrackX[] = {-0.4, -0.4, 0.4, 0.4};
    constexpr double TrackY[] = {-0.4, 0.4, 0.4, -0.4};
    constexpr double NormalX[] = {0, 0, 0, 0};
    constexpr double NormalY[] = {1, 1, 1, 1};
    drawPrismPart({ProfileOutline(TrackX, TrackY, NormalX, NormalY),
                   {0.4, -0.4},
                   SideOrder::FirstDepthFirst,
                   1});

    drawing.pop();
}

void TruckCrane::drawWheel(float normalLength) {
    drawTruckWheel(normalLength, {0.2, 0.2, 0.2}, {1, 0, 0});
}

// The hook point in world units: R is the hanging point's distance from the
// boom pivot, turned by heading plus spin (summed before DEG2RAD). x and z
// are those of the drawn hook; y stands 2 world units above the drawn block's
// centre, because the formula puts the pivot at 26 (6.5 model units) where
// the drawing has it at 24.
bool TruckCrane::getToolPosition(float& x, float& y, float& z) {
    const float scale = TruckScale;
    const float turn = (parameters[2] + parameters[3]) * DEG2RAD;
    const float arm = parameters[4] * DEG2RAD;
    const float reach = (parameters[5] + 10 + parameters[6]) * scale;
    const float across = std::cos(arm) * reach;
    x = parameters[0] + std::cos(turn) * across;
    y = scale * 6.5f + std::sin(arm) * reach - parameters[7] * scale;
    z = parameters[1] - std::sin(turn) * across;
    return true;
}

// The chase camera stands at (X + 30, 50, Z + 90), pitched 20 degrees down
// and turned 20 degrees toward -X. It follows the crane's position, never
// its heading or joints.
void TruckCrane::setupMachineView(float aspect) {
    const float x = parameters[0], z = parameters[1];
    loadChaseCamera(aspect, 20, x + 30, 50, z + 90);
}

// The driver's eye stands 33 world units ahead of the truck origin and 18 up,
// inside the cab, looking level along the truck's forward axis whatever the
// spin.
bool TruckCrane::setupDriverView(float aspect) {
    const float x = parameters[0], z = parameters[1], heading = parameters[2];
    loadSeatCamera(aspect, x, z, heading, 33, 18);
    return true;
}
