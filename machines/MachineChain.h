#ifndef MOUNDRY_MACHINES_MACHINECHAIN_H
#define MOUNDRY_MACHINES_MACHINECHAIN_H

#include "machines/TransformChain.h"

#include <string>
#include <vector>

class Machine;

// A machine's transform chain as the chain panel and `--chain` show it: one
// row a transform call, under its level, with the values of the parameters
// that drive it, and the two points a student holds against each other: the
// end of the drawn chain (the origin of the tool's level) and the point
// getToolPosition works out with the machine's own formula.
class MachineChain {
public:
    struct Driver {
        std::string name;
        float value;
    };
    struct Row {
        int level;              // index in the chain's levels
        std::string path;       // "Excavator/house/boom"
        std::string name;       // "boom"
        int depth;              // 0 for the machine's own level
        std::string operation;  // "rotate 45 about z"
        std::vector<Driver> drivers;
        TransformChain::Matrix local, world;
    };

    // Draws the machine once with its chain recorded, from the world's
    // frame. A GL context must be current; the modelview is left as found.
    static MachineChain drawn(Machine& machine);
    // The chain the machine's last draw recorded (its recordChain on).
    static MachineChain recorded(Machine& machine);

    // "X 70, Z 10", or "fixed" for a row no parameter drives.
    static std::string driversText(const Row& row);

    std::vector<Row> rows;
    std::vector<std::string> levelNames;  // by level index
    bool hasEnd = false;                  // a machine with levels has an end
    double chainEnd[3] = {0, 0, 0};
    bool hasTool = false;  // getToolPosition's answer
    double toolPoint[3] = {0, 0, 0};
    // How far apart the two points lie; 0 without both.
    double distance() const;
};

#endif
