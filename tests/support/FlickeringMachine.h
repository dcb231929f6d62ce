#ifndef MOUNDRY_TESTS_SUPPORT_FLICKERINGMACHINE_H
#define MOUNDRY_TESTS_SUPPORT_FLICKERINGMACHINE_H

#include "machines/Machine.h"

// A machine whose drawing differs from one draw to the next (one triangle,
// then two), so its shape cannot be read through GL feedback: what the
// features that read the machines' shapes must survive.
class FlickeringMachine final : public Machine {
public:
    FlickeringMachine();
    void draw() override;
    void setupMachineView(float) override {}

    int draws = 0;
};

#endif
