#ifndef MOUNDRY_MACHINES_EXAMPLEMACHINE_H
#define MOUNDRY_MACHINES_EXAMPLEMACHINE_H

#include "machines/Machine.h"

// The smallest complete machine: one brown cube with a position, a heading and
// a "size". It has a chase view but no tool and no driver's view.
class ExampleMachine : public Machine {
public:
    ExampleMachine(const char* name, float x, float z, float orientation, float size);

    void draw() override;
    void setupMachineView(float aspect) override;
};

#endif
