#include "machines/tracked/Bulldozer.h"

#include "machines/MachineCamera.h"
#include "render/ProfilePrism.h"

#include <GL/gl.h>

#include <cmath>

// Model frame: Y up, standing on Y = 0, the blade toward -X (the front), the
// cab toward +X, Z across the machine. Every outline below is listed
// clockwise as seen from +Z.

namespace {

// Model units to world units; the tool point uses the same factor.
constexpr float ModelScale = 30;

// Body: B1..B6. B5-B6-B1 is the engine hood at the front, B2-B3 the cab
// roof. The outline is not convex at B1, but a fan from B1 still covers it.
constexpr double BodyX[] = {0, 0.15, 0.4, 0.45, -0.45, -0.4};
constexpr double BodyY[] = {0.6, 0.8, 0.75, 0.3, 0.2, 0.5};
constexpr ProfileOutline Body(BodyX, BodyY);

// The cab's rear face runs from height 0.6 down to B4, not from the roof
// corner B3 at 0.75, which leaves a gap under the roof at the back.
constexpr double CabRearX[] = {0.4, 0.45};
constexpr double CabRearY[] = {0.6, 0.3};
constexpr ProfileOutline CabRear(CabRearX, CabRearY);

// 1. the two side panels, 2. hood front, 3. hood top, 4. cab roof, 5. cab
// rear. The windscreen edge B1-B2 and the underside B4-B5 stay open. The
// hood front and the cab rear face into the body: that is how the body is lit.
// Drawn by hand because its sides come from two outlines in no edge order.
void drawBody(float normalLength) {
    drawPrismCaps(Body, {0.3, -0.3}, normalLength);
    drawOutlineSide(Body, 4, -0.3, 0.3, normalLength, 0);
    drawOutlineSide(Body, 5, -0.3, 0.3, 0, normalLength);
    drawOutlineSide(Body, 1, 0.3, -0.3, 0, normalLength);
    drawOutlineSide(CabRear, 0, 0.3, -0.3, -normalLength, 0);
}

// Track: T0..T8, the edge after T8 closing back to T0. The right track spans
// Z 0.3 to 0.5, the left one -0.3 to -0.5.
constexpr double TrackX[] = {0.2, 0.3, 0.6, 0.6, 0.5, -0.5, -0.55, -0.55, -0.5};
constexpr double TrackY[] = {0.5, 0.5, 0.2, 0.05, 0, 0, 0.05, 0.1, 0.2};
constexpr ProfileOutline Track(TrackX, TrackY);

// 1. right track's faces (outer, then inner), 2. the belts of both tracks
// edge by edge, right before left, 3. left track's faces (outer, then inner).
// Every belt face carries the upward normal, the underside included. Drawn by
// hand because the two tracks' belts interleave.
void drawTracks(float normalLength) {
    drawPrismCaps(Track, {0.5, 0.3}, normalLength);
    for (int i = 0; i < Track.count; ++i) {
        const double upX = 0, upY = normalLength;
        drawOutlineSide(Track, i, 0.3, 0.5, upX, upY);
        drawOutlineSide(Track, i, -0.3, -0.5, upX, upY);
    }
    drawPrismCaps(Track, {-0.5, -0.3}, normalLength);
}

// The blade assembly turns about the line through this point along Z.
constexpr double BladePivotX = 0.2, BladePivotY = 0.2;

// Push-arm plate: Q1..Q6, a flat plate with no thickness just outside each
// track. Its rear end lies on the blade pivot, its front meets the blade.
constexpr double PlateX[] = {0.17, 0.2, 0.18, -0.7, -0.71, -0.7};
constexpr double PlateY[] = {0.25, 0.2, 0.19, 0.1, 0.22, 0.23};
constexpr ProfileOutline Plate(PlateX, PlateY);

// Blade: D0..D3 and D0 once more, so each end face closes on its first
// point. D0 is the top edge, D2 the cutting edge on the ground, D0-D3-D2 the
// curved front (D3 bends toward the machine), D0-D1-D2 the back. All four of
// its sides face +X, the curved front included.
constexpr double BladeX[] = {-0.75, -0.65, -0.8, -0.73, -0.75};
constexpr double BladeY[] = {0.4, 0.15, 0, 0.08, 0.4};
constexpr double BladeNormalX[] = {1, 1, 1, 1};
constexpr double BladeNormalY[] = {0, 0, 0, 0};
constexpr ProfileOutline Blade(BladeX, BladeY, BladeNormalX, BladeNormalY);

}  // namespace

Bulldozer::Bulldozer(const char* name, float x, float z, float heading, float blade)
    : Machine(name, 4) {
    // The site starts the blade at 0, below the slider's minimum; it stays
    // there until the slider is moved.
    setStartPose(x, z, heading,
                 {{"Blade", 1, 90, blade, "lift of the blade and push arms", "degrees"}});
}

void Bulldozer::draw() {
    drawDozer(parameters[0], 0, parameters[1], parameters[2], parameters[3]);
}

void Bulldozer::drawDozer(float x, float y, float z, float heading, float blade) {
    // 1. Place and size the model; it spans 42 x 24 x 31.8 world units.
    drawing.push(name.c_str());
    drawing.translate(x, y, z, "X", "Z");
    const float scale = ModelScale;
    drawing.scale(scale);
    // Normals are 20 long, not 1: the scale of 30 shortens them to 2/3 in
    // eye space and nothing renormalises them, which sets how bright the
    // machine looks.
    const float normalLength = scale - 10;
    drawing.rotate(heading, 0, 1, 0, "Orientation");
    drawing.base("Orientation");

    // 2. Body, 3. tracks, 4. blade assembly, all in the turned model frame.
    glColor3d(1, 1, 0);
    drawing.part("Body");
    drawBody(normalLength);
    glColor3d(0.2, 0.2, 0.2);
    drawing.part("Tracks");
    drawTracks(normalLength);
    drawBlade(blade, normalLength);
    drawing.pop();
}

void Bulldozer::drawBlade(float lift, float normalLength) {
    // The assembly turns about the pivot line; a positive lift raises the
    // blade end, 90 stands the arms upright, 0 rests the cutting edge on the
    // ground.
    drawing.push("blade");
    drawing.translate(BladePivotX, BladePivotY, 0);
    drawing.rotate(-lift, 0, 0, 1, "Blade");
    drawing.joint("Blade");
    drawing.tool();
    drawing.translate(-BladePivotX, -BladePivotY, 0);
    glColor3d(1, 1, 0);

    // 1. The push-arm plates: right one, then left one.
    drawing.part("Push arms");
    drawPrismCaps(Plate, {0.51, -0.51}, normalLength);

    // 2. The blade, wider than the tracks.
    drawing.part("Blade");
    drawPrismPart({Blade, {0.53, -0.53}, SideOrder::SecondDepthFirst, normalLength});
    drawing.pop();
}

bool Bulldozer::getToolPosition(float& x, float& y, float& z) {
    const float scale = ModelScale;
    const float b = parameters[3] * DEG2RAD;
    const float h = parameters[2] * DEG2RAD;
    // The blade's front face at pivot height, carried about the pivot by the
    // lift. The reach uses the full arm of 1.0 but the height only 0.95, so a
    // raised blade drops its rock a little below the drawn face (1.5 world
    // units at a lift of 90).
    const float pivotX = float(BladePivotX), pivotY = float(BladePivotY);
    const float r = scale * pivotX + scale * -1.0f * std::cos(b);
    x = parameters[0] + r * std::cos(h);
    y = scale * pivotY + scale * 0.95f * std::sin(b);
    z = parameters[1] - r * std::sin(h);
    return true;
}

void Bulldozer::setupMachineView(float aspect) {
    // The eye at (X + 30, 50, Z + 80), looking 25 degrees down.
    loadChaseCamera(aspect, 25, parameters[0] + 30, 50, parameters[1] + 80);
}

bool Bulldozer::setupDriverView(float aspect) {
    loadMachinePerspective(70, aspect);
    // The eye at (X, 25, Z), just above the cab roof, looking level along the
    // machine's front, (-cos heading, 0, sin heading). It ignores the blade.
    glRotatef(-90, 0, 1, 0);
    glRotatef(-parameters[2], 0, 1, 0);
    glTranslatef(-parameters[0], -25, -parameters[1]);
    return true;
}
