#ifndef MOUNDRY_SCENE_MACHINEPOSE_H
#define MOUNDRY_SCENE_MACHINEPOSE_H

#include <string>
#include <utility>
#include <vector>

class Machine;

// One machine's pose as a site file keeps it: the machine's name and its
// parameters by label, in the machine's own order.
struct MachinePose {
    std::string name;
    std::vector<std::pair<std::string, float>> parameters;
};

// The machine's pose as it stands now, every parameter by its label.
MachinePose poseOf(const Machine& machine);

// Equal when the names, the labels and every value bit for bit are the same
// (so -0 differs from 0).
bool samePose(const MachinePose& a, const MachinePose& b);

#endif
