#ifndef MOUNDRY_MACHINES_MACHINE_H
#define MOUNDRY_MACHINES_MACHINE_H

#include "machines/DrawingRecord.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class MoundryWindow;

// Every machine turns degrees into radians with this factor before a sine or
// cosine. It is 0.01745, a little short of pi/180, and that shortfall is part
// of where the machines put their tools: keep it.
constexpr float DEG2RAD = 0.01745f;

// A machine on the work site: a named list of numeric parameters with labels
// and slider ranges, and four operations. Parameters 0, 1 and 2 are always
// "X", "Z" (world units) and "Orientation" (degrees about +Y); a subclass adds
// its joints from index 3 on and keeps no other state.
class Machine {
public:
    Machine(const char* name, unsigned count);
    virtual ~Machine() = default;

    // Draws the machine in world coordinates. Called once per frame inside the
    // site view's draw pass, modelview current; leaves the matrix as found.
    virtual void draw() = 0;

    // Writes the world point where "Add Rock" drops a rock and returns true.
    // A machine without a tool returns false and writes nothing.
    virtual bool getToolPosition(float& x, float& y, float& z);

    // Loads projection and modelview for the chase camera ("machine" view).
    virtual void setupMachineView(float aspect) = 0;

    // Loads projection and modelview for the driver's seat and returns true.
    // A machine without a driver's view returns false and touches no GL state.
    virtual bool setupDriverView(float aspect);

    std::vector<float> parameters;
    std::string name;
    std::vector<std::string> parameterNames;
    std::vector<std::pair<float, float>> parameterRanges;
    // What each parameter means and its unit, as its slider's tooltip says
    // it ("boom angle, positive raises it", "degrees"); empty when unknown.
    struct Meaning {
        std::string meaning;
        std::string unit;
    };
    std::vector<Meaning> parameterMeanings;
    MoundryWindow* owner;
    // What draw() marks as it goes (its joints' frames, its rigid parts),
    // kept while a feature asks for it: the joint frame overlay, the
    // machines' geometry that the pick and the clearance measure.
    DrawingRecord drawing;

protected:
    // One joint: its slider's label and range, the value it starts at
    // (which may lie outside the range), and what it means, in which unit.
    struct Joint {
        const char* label;
        float minimum, maximum;
        float start;
        const char* meaning = "";
        const char* unit = "";
    };

    // Sets the start position (x, z), the heading, and the joints from
    // parameter 3 on, in table order. The table must fill the parameter count
    // given to the constructor exactly; anything else is a logic_error.
    void setStartPose(float x, float z, float heading, std::initializer_list<Joint> joints);
};

#endif
