/*
 * Prints one machine's transform chain, as tab-separated text or as JSON, and hands back an exit
 * status. printMachineChain() makes the site's machines, refuses an unknown name, reads the site
 * file if there is one, poses the machines and only then has the chain worked out with an
 * offscreen GL context current. The finished chain goes to printText() or printJson(), which share
 * number() and point() so that both forms show the same digits. Results go to `out` and messages
 * to `err`, so a failed run leaves `out` untouched.
 */
#include "app/ChainCommand.h"

#include "app/SiteRoster.h"
#include "machines/Machine.h"
#include "machines/MachineChain.h"
#include "picture/OffscreenContext.h"
#include "scene/MachinePose.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Nine significant digits: a float's value again when read back.
std::string number(double value) {
    if (value == 0) value = 0;  // no "-0"
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string point(const double (&p)[3], const char* between) {
    return number(p[0]) + between + number(p[1]) + between + number(p[2]);
}

// The text form: a line a step (its number, level, operation and what
// drives it, tab-separated), the accumulated matrix after it row by row,
// then the two points and their distance.
void printText(const Machine& machine, const MachineChain& chain, double at, std::FILE* out) {
    std::fprintf(out, "chain\t%s\tat %s s\n", machine.name.c_str(), number(at).c_str());
    int index = 1;
    for (const MachineChain::Row& row : chain.rows) {
        std::fprintf(out, "step %d\t%s\t%s\t%s\n", index++, row.path.c_str(), row.operation.c_str(),
                     MachineChain::driversText(row).c_str());
        // The matrix is stored column by column, so row r is elements r, 4 + r, 8 + r and 12 + r:
        // row 0 prints elements 0, 4, 8 and 12.
        for (int r = 0; r < 4; ++r)
            std::fprintf(out, "\t%s %s %s %s\n", number(row.world[r]).c_str(),
                         number(row.world[4 + r]).c_str(), number(row.world[8 + r]).c_str(),
                         number(row.world[12 + r]).c_str());
    }
    if (chain.hasEnd) std::fprintf(out, "chain end\t%s\n", point(chain.chainEnd, " ").c_str());
    if (chain.hasTool)
        std::fprintf(out, "tool point\t%s\n", point(chain.toolPoint, " ").c_str());
    else
        std::fprintf(out, "tool point\tnone\n");
    if (chain.hasEnd && chain.hasTool)
        std::fprintf(out, "distance\t%s\n", number(chain.distance()).c_str());
}

void printJson(const Machine& machine, const MachineChain& chain, double at, std::FILE* out) {
    std::fprintf(out, "{\n  \"machine\": %s,\n  \"time\": %s,\n  \"steps\": [",
                 jsonString(machine.name).c_str(), number(at).c_str());
    for (std::size_t i = 0; i < chain.rows.size(); ++i) {
        const MachineChain::Row& row = chain.rows[i];
        std::string drivers;
        for (const MachineChain::Driver& driver : row.drivers)
            drivers += std::string(drivers.empty() ? "" : ", ") +
                       "{\"name\": " + jsonString(driver.name) +
                       ", \"value\": " + number(driver.value) + "}";
        std::string matrix;
        for (int r = 0; r < 4; ++r)
            matrix += std::string(r ? ", " : "") + "[" + number(row.world[r]) + ", " +
                      number(row.world[4 + r]) + ", " + number(row.world[8 + r]) + ", " +
                      number(row.world[12 + r]) + "]";
        std::fprintf(out,
                     "%s\n    {\"level\": %s, \"operation\": %s, \"parameters\": [%s],\n"
                     "     \"matrix\": [%s]}",
                     i ? "," : "", jsonString(row.path).c_str(), jsonString(row.operation).c_str(),
                     drivers.c_str(), matrix.c_str());
    }
    // A missing point, or a distance lacking either point, is written as null so that the keys
    // stay the same in each answer. The temporary strings behind c_str() live until the end of the
    // whole fprintf call, which is why they can be built in its arguments.
    std::fprintf(out, "\n  ],\n  \"chainEnd\": %s,\n  \"toolPoint\": %s,\n  \"distance\": %s\n}\n",
                 chain.hasEnd ? ("[" + point(chain.chainEnd, ", ") + "]").c_str() : "null",
                 chain.hasTool ? ("[" + point(chain.toolPoint, ", ") + "]").c_str() : "null",
                 chain.hasEnd && chain.hasTool ? number(chain.distance()).c_str() : "null");
}

}  // namespace

int printMachineChain(const std::string& program, const ChainRequest& request, std::FILE* out,
                      std::FILE* err) {
    std::vector<std::unique_ptr<Machine>> owned = createSiteMachines();
    SiteState site;
    std::string names;
    bool known = false;
    for (const std::unique_ptr<Machine>& machine : owned) {
        site.machines.push_back(poseOf(*machine));
        names += (names.empty() ? "" : ", ") + machine->name;
        known = known || machine->name == request.machine;
    }
    // The name is settled before the file is read, so a mistyped one gives status 2 even when the
    // file could not be opened either.
    if (!known) {
        std::fprintf(err, "%s: no machine '%s' on the site; its machines are %s\n", program.c_str(),
                     request.machine.c_str(), names.c_str());
        return 2;
    }
    if (!request.siteFile.empty() && !readCommandSite(program, request.siteFile, owned, site, err))
        return 1;
    // The site's own poses, or with --at the keyframed motion's at that time.
    const std::vector<Machine*> machines = poseSiteMachines(
        owned, site, request.atGiven ? std::optional<double>(request.at) : std::nullopt);
    Machine* chosen = nullptr;
    for (Machine* machine : machines)
        if (machine->name == request.machine) chosen = machine;

    MachineChain chain;
    try {
        OffscreenContext& gl = OffscreenContext::shared();
        // Nothing here uses the picture's size, so 1 x 1 is enough.
        gl.makeCurrent(1, 1);
        chain = MachineChain::drawn(*chosen);
    } catch (const std::runtime_error& error) {
        std::fprintf(err, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    // Without --at the poses are the site's own and the time is printed as 0.
    const double at = request.atGiven ? request.at : 0;
    if (request.json)
        printJson(*chosen, chain, at, out);
    else
        printText(*chosen, chain, at, out);
    std::fflush(out);
    return 0;
}
