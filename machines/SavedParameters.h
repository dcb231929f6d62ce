#ifndef MOUNDRY_MACHINES_SAVEDPARAMETERS_H
#define MOUNDRY_MACHINES_SAVEDPARAMETERS_H

#include "machines/Machine.h"

#include <vector>

// Keeps a machine's parameters and puts them back, bit for bit, when it goes
// out of scope: for the routines that try poses through getToolPosition (the
// reach envelope's sampling, the tool pose solver) and must leave the machine
// as they found it.
class SavedParameters {
public:
    explicit SavedParameters(Machine& machine) : machine(machine), values(machine.parameters) {}
    ~SavedParameters() { machine.parameters = values; }
    SavedParameters(const SavedParameters&) = delete;
    SavedParameters& operator=(const SavedParameters&) = delete;

    Machine& machine;
    const std::vector<float> values;
};

#endif
