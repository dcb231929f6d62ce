#include "machines/tracked/Excavator.h"

#include "machines/MachineCamera.h"
#include "render/ProfilePrism.h"

#include <GL/gl.h>

#include <cmath>

// Model frame: Y up, standing on Y = 0, +X the front of the undercarriage
// (where the arm points at Spin 0), Z across the machine. Every outline
// below is listed clockwise as seen from +Z.

namespace {

// Model units to world units; the tool point uses the same factor.
constexpr float ModelScale = 4;

// The sine and cosine of 45 and 65 taken as radians, not degrees:
// sin 45 = 0.8509, cos 45 = 0.5253, sin 65 = 0.8268, cos 65 = -0.5625. The
// chamfers and the cab's back are lit by these directions; keep them.
const double Sin45 = std::sin(45.0);
const double Cos45 = std::cos(45.0);
const double Sin65 = std::sin(65.0);
const double Cos65 = std::cos(65.0);

// Track: K0..K7 and K0 once more, so the end faces close on their first
// point. Both tracks share it: the right one spans Z 1.5 to 3, the left one
// -1.5 to -3. N0..N7 are the directions its side faces (and the house's,
// which has the same chamfers) look in, edge Ki to Ki+1.
constexpr double TrackX[] = {5, -5, -5.5, -5.5, -5, 5, 5.5, 5.5, 5};
constexpr double TrackY[] = {0, 0, 0.66, 1.32, 2, 2, 1.32, 0.66, 0};
const double NormalX[] = {0, -Sin45, -1, -Sin45, 0, Sin45, 1, Sin45};
const double NormalY[] = {-1, -Cos45, 0, Cos45, 1, Cos45, 0, -Cos45};
constexpr ProfileOutline Track(TrackX, TrackY, NormalX, NormalY);

// 1. right track's end faces (outer, then inner), 2. left track's (outer,
// then inner), 3. the side faces of both tracks edge by edge, right first.
// Drawn by hand because the two tracks' sides interleave.
void drawTracks(float normalLength) {
    drawPrismCaps(Track, {3, 1.5}, normalLength);
    drawPrismCaps(Track, {-3, -1.5}, normalLength);
    for (int i = 0; i < Track.sideCount; ++i) {
        const double nx = normalLength * Track.normalX[i], ny = normalLength * Track.normalY[i];
        drawOutlineSide(Track, i, 1.5, 3, nx, ny);
        drawOutlineSide(Track, i, -1.5, -3, nx, ny);
    }
}

// House body: the track outline cut shorter at the front, H0..H7 and H0 once
// more, Z from -2.5 to 2.5. Its sides use the track's directions N0..N7.
constexpr double HouseX[] = {4, -5, -5.5, -5.5, -5, 4, 4.5, 4.5, 4};
constexpr double HouseY[] = {0, 0, 0.66, 1.32, 2, 2, 1.32, 0.66, 0};
constexpr ProfileOutline House(HouseX, HouseY, NormalX, NormalY);

// Cab: C0..C3, sloped back, flat roof, front, on the house's -Z side. It
// rises from inside the house body, so its bottom edge C3-C0 stays open.
// M0..M2 are the directions of its back, roof and front faces.
constexpr double CabX[] = {-2, 0, 3.5, 4};
constexpr double CabY[] = {1, 5, 5, 1};
const double CabNormalX[] = {-Cos65, 0, 1};
const double CabNormalY[] = {Sin65, 1, 0};
constexpr ProfileOutline Cab(CabX, CabY, CabNormalX, CabNormalY);

// Boom: O0..O5 and O0 once more. It is bent: the underside runs O5-O0-O1
// with the inner corner at O0, the top O2-O3-O4. Not convex, but O0 sees
// every other point, so a fan from O0 covers it. The pivot is the origin.
// Every side face carries the upward normal.
constexpr double BoomX[] = {4.5, 0, -2, 4, 10, 10, 4.5};
constexpr double BoomY[] = {2, -1, 0, 4, 1, 0, 2};
constexpr double BoomNormalX[] = {0, 0, 0, 0, 0, 0};
constexpr double BoomNormalY[] = {1, 1, 1, 1, 1, 1};
constexpr ProfileOutline Boom(BoomX, BoomY, BoomNormalX, BoomNormalY);

// Stick: S0..S3, the edge after S3 closing back to S0. Every side face
// carries the upward normal.
constexpr double StickX[] = {0, -0.5, 8, 8};
constexpr double StickY[] = {0, 1.3, 0.6, 0};
constexpr double StickNormalX[] = {0, 0, 0, 0};
constexpr double StickNormalY[] = {1, 1, 1, 1};
constexpr ProfileOutline Stick(StickX, StickY, StickNormalX, StickNormalY);

// Bucket: U0..U4, U0 on the pivot, U4 the cutting edge. The edge U4-U0 is the
// open mouth. Every side face carries the upward normal.
constexpr double BucketX[] = {0, 0.8, 2.5, 3.3, 3.6};
constexpr double BucketY[] = {0, 1, 2, 1, -0.1};
constexpr double BucketNormalX[] = {0, 0, 0, 0};
constexpr double BucketNormalY[] = {1, 1, 1, 1};
constexpr ProfileOutline Bucket(BucketX, BucketY, BucketNormalX, BucketNormalY);

// Ten teeth, each 0.2 wide across the bucket, hanging 0.4 below the cutting
// edge in the plane X = 3.6. Tooth j spans ToothZ[2j] to ToothZ[2j + 2] with
// its tip at ToothZ[2j + 1].
constexpr int ToothCount = 10;
constexpr double ToothZ[] = {-1.0, -0.9, -0.8, -0.7, -0.6, -0.5, -0.4, -0.3, -0.2, -0.1, 0.0,
                             0.1,  0.2,  0.3,  0.4,  0.5,  0.6,  0.7,  0.8,  0.9,  1.0};

}  // namespace

Excavator::Excavator(const char* name, float x, float z, float heading, float spin, float arm,
                     float elbow, float bucket)
    : Machine(name, 7) {
    setStartPose(x, z, heading,
                 {
                     {"Spin", -90, 90, spin, "turn of the upper works on the heading", "degrees"},
                     {"Arm", 0, 80, arm, "boom angle, positive raises it", "degrees"},
                     {"Elbow", -60, 140, elbow, "stick angle to the boom, positive folds it down",
                      "degrees"},
                     {"Bucket", -80, 140, bucket,
                      "bucket angle to the stick, positive curls it down", "degrees"},
                 });
}

void Excavator::draw() {
    drawUndercarriage(parameters[0], 0, parameters[1], parameters[2], parameters[3], parameters[4],
                      parameters[5], parameters[6]);
}

void Excavator::drawUndercarriage(float x, float y, float z, float heading, float spin, float arm,
                                  float elbow, float bucket) {
    // 1. Place, size and turn the model.
    drawing.push(name.c_str());
    drawing.translate(x, y, z, "X", "Z");
    const float scale = ModelScale;
    drawing.scale(scale);
    drawing.rotate(heading, 0, 1, 0, "Orientation");
    drawing.base("Orientation");
    // Normals are 3 long, not 1: the scale of 4 shortens them to 0.75 in eye
    // space and nothing renormalises them, which sets how bright the machine
    // looks.
    const float normalLength = scale - 1;

    // 2. The tracks.
    glColor3d(0.3, 0.3, 0.2);
    drawing.part("Tracks");
    drawTracks(normalLength);

    // 3. The house, its floor 0.1 above the tracks' top.
    drawing.push("house");
    drawing.translate(0, 2.1, 0);
    drawHouse(spin, arm, elbow, bucket, normalLength);
    drawing.pop();
    drawing.pop();
}

void Excavator::drawHouse(float spin, float arm, float elbow, float bucket, float normalLength) {
    // The house turns about the machine's vertical axis.
    drawing.push();
    drawing.rotate(spin, 0, 1, 0, "Spin");
    drawing.joint("Spin");
    glColor3d(1, 1, 0);

    // 1. The body, 2. the cab on its -Z side.
    drawing.part("House");
    drawPrismPart({House, {2.5, -2.5}, SideOrder::FirstDepthFirst, normalLength});
    drawing.part("Cab");
    drawPrismPart({Cab, {-2.5, -0.5}, SideOrder::FirstDepthFirst, normalLength});

    // 3. The boom, pivoting about house point (2, 2).
    drawing.push("boom");
    drawing.translate(2, 2, 0);
    drawBoom(arm, elbow, bucket, normalLength);
    drawing.pop();
    drawing.pop();
}

void Excavator::drawBoom(float arm, float elbow, float bucket, float normalLength) {
    // A positive arm angle raises the boom.
    drawing.push();
    drawing.rotate(arm, 0, 0, 1, "Arm");
    drawing.joint("Arm");
    glColor3d(1, 1, 0);

    // 1. The boom.
    drawing.part("Boom");
    drawPrismPart({Boom, {0.5, -0.5}, SideOrder::FirstDepthFirst, normalLength});

    // 2. The stick, its frame starting at boom point (9.5, 0).
    drawing.push("arm");
    drawing.translate(9.5, 0, 0);
    drawStick(elbow, bucket, normalLength);
    drawing.pop();
    drawing.pop();
}

void Excavator::drawStick(float elbow, float bucket, float normalLength) {
    // The stick turns about its own point (0, 0.5); a positive elbow angle
    // folds it downward.
    drawing.push();
    drawing.translate(0, 0.5, 0);
    drawing.rotate(-elbow, 0, 0, 1, "Elbow");
    drawing.joint("Elbow");
    drawing.translate(0, -0.5, 0);
    glColor3d(1, 1, 0);

    // 1. The stick.
    drawing.part("Stick");
    drawPrismPart({Stick, {0.5, -0.5}, SideOrder::FirstDepthFirst, normalLength});

    // 2. The bucket, its frame starting at stick point (7.8, 0.4).
    drawing.push("bucket");
    drawing.translate(7.8, 0.4, 0);
    drawBucket(bucket, normalLength);
    drawing.pop();
    drawing.pop();
}

void Excavator::drawBucket(float bucket, float normalLength) {
    // The bucket turns about its frame origin; a positive angle curls it
    // downward.
    drawing.push();
    drawing.rotate(-bucket, 0, 0, 1, "Bucket");
    drawing.joint("Bucket");
    drawing.tool();
    glColor3d(1, 1, 0);

    // 1. The bucket, twice the stick's width, open at the mouth U4-U0. The
    // teeth belong to it.
    drawing.part("Bucket");
    drawPrismPart({Bucket, {1, -1}, SideOrder::FirstDepthFirst, normalLength});

    // 2. The teeth, one triangle each, also with the upward normal.
    for (int j = 0; j < ToothCount; ++j) {
        glBegin(GL_TRIANGLES);
        glNormal3d(0, normalLength, 0);
        glVertex3d(3.6, -0.1, ToothZ[2 * j]);
        glVertex3d(3.6, -0.5, ToothZ[2 * j + 1]);
        glVertex3d(3.6, -0.1, ToothZ[2 * j + 2]);
        glEnd();
    }
    drawing.pop();
}

bool Excavator::getToolPosition(float& x, float& y, float& z) {
    const float scale = ModelScale;
    const float k = DEG2RAD;
    const float a = parameters[4], e = parameters[5], b = parameters[6];
    const float boom = a * k, stick = (a - e) * k, bucket = (a - e - b) * k;
    // A plain chain from a boom pivot at house point (2, 4) with members 9.5,
    // 7.8 and 3.0 long, ending inside the bucket short of its cutting edge.
    // The drawn joints sit a little higher (the pivot at 4.1, the elbow and
    // bucket pivots raised), so the rock lands about 2 world units from the
    // drawn bucket point. Leave the two apart: the rocks land there.
    const float r = scale * 2.0f + scale * 9.5f * std::cos(boom) + scale * 7.8f * std::cos(stick) +
                    scale * 3.0f * std::cos(bucket);
    y = scale * 4.0f + scale * 9.5f * std::sin(boom) + scale * 7.8f * std::sin(stick) +
        scale * 3.0f * std::sin(bucket);
    // Heading and spin add, as the two turns about Y do in the model.
    const float turn = (parameters[2] + parameters[3]) * k;
    x = parameters[0] + r * std::cos(turn);
    z = parameters[1] - r * std::sin(turn);
    return true;
}

void Excavator::setupMachineView(float aspect) {
    // The eye at (X + 35, 60, Z + 110), looking 15 degrees down.
    loadChaseCamera(aspect, 15, parameters[0] + 35, 60, parameters[1] + 110);
}

bool Excavator::setupDriverView(float aspect) {
    // The eye sits at height 20, 20 world units out from the machine's
    // vertical axis along the house's front, (X + 20 cos(turn), 20,
    // Z - 20 sin(turn)) with turn = heading + spin, and looks level along
    // that front toward the boom. It ignores the arm.
    loadSeatCamera(aspect, parameters[0], parameters[1], parameters[2] + parameters[3], 20, 20);
    return true;
}
