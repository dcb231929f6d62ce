#ifndef MOUNDRY_SITE_SITEREADER_H
#define MOUNDRY_SITE_SITEREADER_H

#include "scene/SiteState.h"
#include "site/ParameterLimits.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

// Reads a site document as the parser walks through it (nlohmann-json's SAX
// events), checking each value where it stands: a value of the wrong kind, an
// unknown member or one count too many ends the reading there, and nothing
// but the site itself is built, so a refused file costs no more than its own
// bytes. The values go straight into the site (the rocks into their list);
// keyframes keep only what the file gives until the end, where each is
// filled in from the one before.
//
// Any bad value throws its SiteFileError from the event that found it; a
// syntax error stops the parser, and `syntaxError` then tells where.
class SiteReader {
public:
    // `start` gives the machines known and every value the file leaves out;
    // `path` names the document's place in messages ("" for a site file).
    // With `limits`, a parameter beyond its slider's range is clamped to it
    // (see ParameterLimits) and noted in clampedValues().
    SiteReader(const SiteState& start, std::string path = "",
               const ParameterLimits* limits = nullptr);

    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(nlohmann::json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& name);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error);

    // Whether the document's object has closed.
    bool finished() const { return closed; }

    // The site, once the whole document was read.
    SiteState site();
    // The parameters clamped to their ranges as they were read.
    const ParameterLimits::ClampedList& clampedValues() const { return clamped; }

    // The parser's report when it stopped at broken JSON.
    struct SyntaxError {
        std::size_t position = 0;  // the byte offset after the bad token
        std::string token;
        std::string message;  // the parser's own words
        bool tooLarge = false;
        std::size_t byte = 0;  // for a syntax error: where it stands
    };
    const SyntaxError& syntaxError() const { return syntax; }

private:
    enum class Slot;
    enum class Shape {
        Site,
        Machines,
        Machine,
        Parameters,
        Rocks,
        Numbers,
        Camera,
        Keyframes,
        Keyframe,
        Unit,
        Origin,
        PlanView,
        Dimensions
    };

    // What the file gives for one keyframe: its time and the parameters it
    // sets, as (machine, parameter, value).
    struct Change {
        std::uint32_t machine;
        std::uint32_t parameter;
        float value;
    };
    struct KeyframeRead {
        double seconds = std::numeric_limits<double>::quiet_NaN();  // until given
        Easing ease = Easing::Linear;
        std::vector<Change> changes;
    };

    // One container being read, innermost last.
    struct Frame {
        Shape shape = Shape::Site;
        std::string path;
        std::size_t count = 0;                             // elements begun (arrays)
        std::string key;                                   // the member being read (objects)
        std::vector<std::string> given;                    // members given (the fixed objects)
        bool inKeyframe = false;                           // machines of a keyframe
        std::vector<bool> machinesGiven;                   // a machine list's machines
        int machine = -1;                                  // a machine's index once named
        std::vector<std::pair<std::string, float>> early;  // parameters before the name
        std::vector<bool> parametersGiven;                 // a machine's parameters, once named
        float* targets[4] = {};                            // a number array's floats
        std::size_t wanted = 0;
        double bound = 0;
    };

    Slot next(std::string& path);
    void scalar(const char* found, const nlohmann::json& value);
    void open(const char* found);
    void checkParameterName(const std::string& path);
    static void readNumbers(Frame& frame, std::initializer_list<float*> targets, double bound);
    [[noreturn]] static void failFormat(const std::string& path);
    [[noreturn]] static void failEase(const std::string& path, const nlohmann::json& value);
    void setParameter(Frame& machine, const std::string& name, float value,
                      const std::string& path);

    SiteState result;
    std::string rootPath;
    const ParameterLimits* limits;
    ParameterLimits::ClampedList clamped;
    std::vector<Frame> frames;
    std::deque<KeyframeRead> keyframes;  // no copy of them all as they grow
    // The unit's members as read, until its object closes.
    std::string unitName;
    double unitLength = 0;
    bool formatGiven = false;
    bool versionGiven = false;
    bool closed = false;
    SyntaxError syntax;
};

#endif
