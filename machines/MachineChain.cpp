/*
 * Turns the chain that a draw left in the machine's drawing record into display rows that hold
 * their own text, values and matrices. One entry point runs the draw with recording on and then
 * shares the conversion with the other, which takes whatever chain is already there. The
 * conversion copies level paths before steps, because each step finds its path by level index.
 */
#include "machines/MachineChain.h"

#include "machines/Machine.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

MachineChain MachineChain::drawn(Machine& machine) {
    // The switch returns to its earlier value, so a caller that was already recording keeps
    // recording.
    const bool wasRecording = machine.drawing.recordChain;
    machine.drawing.recordChain = true;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    machine.draw();
    glPopMatrix();
    machine.drawing.recordChain = wasRecording;
    return recorded(machine);
}

MachineChain MachineChain::recorded(Machine& machine) {
    const TransformChain& chain = machine.drawing.chain;
    MachineChain result;
    for (std::size_t i = 0; i < chain.levels.size(); ++i)
        result.levelNames.push_back(chain.path(int(i)));
    for (const TransformChain::Step& step : chain.steps) {
        Row row;
        row.level = step.level;
        // A step made outside a named level has index -1 and gets an empty path and depth 0.
        row.path = step.level >= 0 ? result.levelNames[step.level] : "";
        row.name = step.level >= 0 ? chain.levels[step.level].name : "";
        row.depth = step.level >= 0 ? chain.levels[step.level].depth : 0;
        row.operation = step.text();
        for (const char* driver : step.drivers) {
            if (!driver) continue;
            // Drivers match by label text, and a label that matches no parameter adds nothing. The
            // value is the machine's current one, not the one at draw time.
            for (std::size_t p = 0; p < machine.parameterNames.size(); ++p)
                if (machine.parameterNames[p] == driver)
                    row.drivers.push_back({driver, machine.parameters[p]});
        }
        row.local = step.local;
        row.world = step.world;
        result.rows.push_back(row);
    }
    result.hasEnd = chain.chainEnd(result.chainEnd);
    float x, y, z;
    result.hasTool = machine.getToolPosition(x, y, z);
    if (result.hasTool) {
        result.toolPoint[0] = x;
        result.toolPoint[1] = y;
        result.toolPoint[2] = z;
    }
    return result;
}

std::string MachineChain::driversText(const Row& row) {
    if (row.drivers.empty()) return "fixed";
    std::string text;
    for (const Driver& driver : row.drivers) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", double(driver.value));
        if (!text.empty()) text += ", ";
        text += driver.name + " " + value;
    }
    return text;
}

// A result of 0 can also mean that the points coincide; hasEnd and hasTool tell the cases apart.
// Offsets of 3, 4 and 12 give 13.
double MachineChain::distance() const {
    if (!hasEnd || !hasTool) return 0;
    const double dx = chainEnd[0] - toolPoint[0], dy = chainEnd[1] - toolPoint[1],
                 dz = chainEnd[2] - toolPoint[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
