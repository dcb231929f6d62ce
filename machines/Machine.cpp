#include "machines/Machine.h"

Machine::Machine(const char* name, unsigned count)
    : parameters(count, 0.0f),
      name(name),
      parameterNames(count),
      parameterRanges(count, std::make_pair(0.0f, 0.0f)),
      owner(nullptr) {
    parameterNames[0] = "X";
    parameterNames[1] = "Z";
    parameterNames[2] = "Orientation";
    parameterRanges[0] = {-100.0f, 100.0f};
    parameterRanges[1] = {-100.0f, 100.0f};
    parameterRanges[2] = {0.0f, 360.0f};
}

bool Machine::getToolPosition(float&, float&, float&) {
    return false;
}

bool Machine::setupDriverView(float) {
    return false;
}
