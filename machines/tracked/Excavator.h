#ifndef MOUNDRY_MACHINES_TRACKED_EXCAVATOR_H
#define MOUNDRY_MACHINES_TRACKED_EXCAVATOR_H

#include "machines/Machine.h"

// The crawler excavator: an olive undercarriage with two tracks, a yellow
// house that spins on it with the cab on its left, and a digging arm of boom,
// stick and toothed bucket. Parameters: X, Z, Orientation, Spin, Arm, Elbow,
// Bucket (all angles in degrees).
class Excavator : public Machine {
public:
    Excavator(const char* name, float x, float z, float heading, float spin, float arm, float elbow,
              float bucket);

    void draw() override;

    // A point inside the bucket, found from the joint angles as a plain chain.
    bool getToolPosition(float& x, float& y, float& z) override;

    // A fixed camera behind and to the right, ignoring heading and joints.
    void setupMachineView(float aspect) override;

    // A camera out along the house's front, turning with heading and spin.
    bool setupDriverView(float aspect) override;

private:
    // Each routine draws its member in its own frame and calls the next one
    // down the chain inside a push and pop of its own.
    void drawUndercarriage(float x, float y, float z, float heading, float spin, float arm,
                           float elbow, float bucket);
    void drawHouse(float spin, float arm, float elbow, float bucket, float normalLength);
    void drawBoom(float arm, float elbow, float bucket, float normalLength);
    void drawStick(float elbow, float bucket, float normalLength);
    void drawBucket(float bucket, float normalLength);
};

#endif
