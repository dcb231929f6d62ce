#ifndef MOUNDRY_SITE_PARAMETERLIMITS_H
#define MOUNDRY_SITE_PARAMETERLIMITS_H

#include <cstddef>
#include <string>
#include <vector>

class Machine;

// What a site file's parameters are held to: each machine's slider ranges
// and the values its parameters start at. A value beyond its slider's range
// is one the sliders cannot make and the tool never solves for, so it loads
// clamped to the range. A machine's own start value loads as it is, even
// outside its range (the bulldozer's blade and the dump truck's bed start at
// 0, below 1 to 90), so that a file keeping the start pose keeps it.
class ParameterLimits {
public:
    struct Limit {
        float minimum, maximum;
        float start;
        // Clamps `value` to the range unless it is the start value; returns
        // whether it changed.
        bool hold(float& value) const;
    };

    // A parameter a site file gave outside its slider's range, as loaded.
    struct Clamped {
        std::string file;      // the site file, once the caller knows it
        std::string location;  // the value's JSON path: machines[1].parameters.Spin
        std::string machine;
        std::string parameter;
        float given;
        float minimum, maximum;
        float loaded;

        // For the view's notice: "Excavator's Spin 500 is outside -90 to
        // 90: loaded as 90".
        std::string text() const;
        // For standard error, naming the file and the value's place first:
        // "quarry.moundry.json: machines[1].parameters.Spin: Excavator's ...".
        std::string line() const;
    };

    // The parameters a file gave outside their ranges: the first MaxNoted
    // in full, and how many in all (a file may hold a million of them).
    struct ClampedList {
        static constexpr std::size_t MaxNoted = 20;
        std::vector<Clamped> noted;
        std::size_t count = 0;

        void add(Clamped clamped);
        // For standard error: each noted parameter's line, and one more
        // line for those not noted.
        std::vector<std::string> lines() const;
        // For the view, short enough for its width: the first parameter's
        // text, and how many more ("... loaded as 90 (and 2 more)").
        std::string notice() const;
    };

    // Notes the machine's ranges, and its parameters as they stand now as
    // its start values: call it before the machine is posed.
    void add(const Machine& machine);
    // The limits of parameter `index` of the machine called `machine`, or
    // null for a machine or parameter not noted.
    const Limit* find(const std::string& machine, std::size_t index) const;

private:
    struct MachineLimits {
        std::string name;
        std::vector<Limit> parameters;
    };
    std::vector<MachineLimits> machines;
};

#endif
