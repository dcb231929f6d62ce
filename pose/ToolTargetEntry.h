#ifndef MOUNDRY_POSE_TOOLTARGETENTRY_H
#define MOUNDRY_POSE_TOOLTARGETENTRY_H

#include "controls/EntryBox.h"
#include "pose/ToolPoseSolver.h"
#include "scene/SiteUnit.h"

#include <functional>
#include <string>

// A small box inside the main window that takes a target for the chosen
// machine's tool point, as three numbers x y z in the site's unit (world
// units on a site without one), separated by spaces or commas: a heading naming the machine, the input, and a hint
// below it. It opens filled with the tool point as it is; Enter takes a
// valid target and closes, anything else gets a message in place of the
// hint and changes nothing. Escape closes it, and so does a click outside it.
class ToolTargetEntry : public EntryBox {
public:
    using Take = std::function<void(Point3)>;

    ToolTargetEntry();

    // Shows the entry with its top-left corner at (x, y) of the window it is
    // in, for the machine named `machine`, holding `tool` in `unit`; `take`
    // receives an accepted target, in world units.
    void open(const std::string& machine, Point3 tool, const SiteUnit& unit, int x, int y,
              Take take);

    // Checks the typed text (called by Enter in the input): takes a valid
    // target and closes, or shows why not. Text left as it opened is the
    // tool point itself, not its shown rounding. Returns whether it was taken.
    bool submit() override;

    // Reads `text` as three finite numbers: true with the point, or false
    // with a message for the user.
    static bool parse(const char* text, Point3& point, std::string& message);

    // The point as the input shows it: each coordinate with up to two
    // decimals ("12.5 3 -40.25").
    static std::string pointText(Point3 point);

private:
    Take take;
    Point3 opened{0, 0, 0};
    SiteUnit unit;
    std::string hint;
    std::string openedText;
};

#endif
