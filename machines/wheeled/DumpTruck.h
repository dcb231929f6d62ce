#ifndef MOUNDRY_MACHINES_WHEELED_DUMPTRUCK_H
#define MOUNDRY_MACHINES_WHEELED_DUMPTRUCK_H

#include "machines/Machine.h"

// The six-wheeled tipper: a red chassis with cab, a grey bed that tips back
// about a hinge at the rear of the deck, and six near-black wheels.
// Parameter 3, "Bucket", is the bed's tip angle in degrees. Its tool is the
// bed; it has a chase view and a driver's view from the cab.
class DumpTruck : public Machine {
public:
    DumpTruck(const char* name, float x, float z, float heading, float bed);

    void draw() override;
    bool getToolPosition(float& x, float& y, float& z) override;
    void setupMachineView(float aspect) override;
    bool setupDriverView(float aspect) override;

private:
    void drawDumpTruck(float x, float y, float z, float heading, float bedAngle);
    void drawBed(float bedAngle, float normalLength);
    void drawWheel(float normalLength);
};

#endif
