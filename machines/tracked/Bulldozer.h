#ifndef MOUNDRY_MACHINES_TRACKED_BULLDOZER_H
#define MOUNDRY_MACHINES_TRACKED_BULLDOZER_H

#include "machines/Machine.h"

// The crawler bulldozer: a yellow body on two dark grey tracks, with a front
// blade on two push arms that the "Blade" slider lifts about a pivot beside
// the cab. Parameters: X, Z, Orientation, Blade (degrees of lift).
class Bulldozer : public Machine {
public:
    Bulldozer(const char* name, float x, float z, float heading, float blade);

    void draw() override;

    // The front face of the blade at the height of its pivot.
    bool getToolPosition(float& x, float& y, float& z) override;

    // A fixed camera behind and to the right, ignoring heading and blade.
    void setupMachineView(float aspect) override;

    // From just above the cab roof, looking over the blade.
    bool setupDriverView(float aspect) override;

private:
    // The whole machine at (x, y, z), turned by heading about +Y.
    void drawDozer(float x, float y, float z, float heading, float blade);

    // The push-arm plates and the blade, lifted by `lift` degrees.
    void drawBlade(float lift, float normalLength);
};

#endif
