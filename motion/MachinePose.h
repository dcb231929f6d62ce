#ifndef MOUNDRY_MOTION_MACHINEPOSE_H
#define MOUNDRY_MOTION_MACHINEPOSE_H

#include <string>
#include <utility>
#include <vector>

// One machine's pose: the machine's name and its parameters by label.
struct MachinePose {
    std::string name;
    std::vector<std::pair<std::string, float>> parameters;
};

#endif
