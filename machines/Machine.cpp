/*
 * Sets up a machine's parameters as parallel arrays sharing one index: 0 to 2 are the position and
 * heading, and the joints follow from 3. The constructor sizes the arrays, and setStartPose fills
 * in the joints and start values.
 */
#include "machines/Machine.h"

#include <stdexcept>

Machine::Machine(const char* name, unsigned count)
    : parameters(count, 0.0f),
      name(name),
      parameterNames(count),
      parameterRanges(count, std::make_pair(0.0f, 0.0f)),
      parameterMeanings(count),
      owner(nullptr) {
    // These writes are unchecked, so count must be at least 3.
    parameterNames[0] = "X";
    parameterNames[1] = "Z";
    parameterNames[2] = "Orientation";
    parameterRanges[0] = {-100.0f, 100.0f};
    parameterRanges[1] = {-100.0f, 100.0f};
    parameterRanges[2] = {0.0f, 360.0f};
    parameterMeanings[0] = {"position along the site's X axis", "world units"};
    parameterMeanings[1] = {"position along the site's Z axis", "world units"};
    parameterMeanings[2] = {"heading", "degrees"};
}

// The default leaves the three outputs untouched, so they mean something only after a true result.
bool Machine::getToolPosition(float&, float&, float&) {
    return false;
}

bool Machine::setupDriverView(float) {
    return false;
}

void Machine::setStartPose(float x, float z, float heading, std::initializer_list<Joint> joints) {
    constexpr std::size_t FirstJoint = 3;
    // ExampleMachine passes a count of 4 and one joint, and 3 + 1 matches. Checking before the
    // first write leaves the parameters unchanged on a throw.
    if (FirstJoint + joints.size() != parameters.size())
        throw std::logic_error(name + ": the joint table does not match the parameter count");
    parameters[0] = x;
    parameters[1] = z;
    parameters[2] = heading;
    std::size_t i = FirstJoint;
    for (const Joint& joint : joints) {
        parameterNames[i] = joint.label;
        parameterRanges[i] = {joint.minimum, joint.maximum};
        parameterMeanings[i] = {joint.meaning, joint.unit};
        parameters[i] = joint.start;
        ++i;
    }
}
