#ifndef MOUNDRY_POSE_TOOLTARGETENTRY_H
#define MOUNDRY_POSE_TOOLTARGETENTRY_H

#include "pose/ToolPoseSolver.h"

#include <FL/Fl_Double_Window.H>

#include <functional>
#include <string>

class Fl_Box;
class Fl_Input;

// A small window that takes a target for the chosen machine's tool point, as
// three numbers x y z in world units, separated by spaces or commas. It opens
// filled with the tool point as it is; Enter takes a valid target and
// closes, anything else gets a message beside the input and changes
// nothing. Escape closes it.
class ToolTargetEntry : public Fl_Double_Window {
public:
    using Take = std::function<void(ToolPoint)>;

    ToolTargetEntry();

    // Shows the input at this screen position for the machine named
    // `machine`, holding `tool`; `take` receives an accepted target.
    void open(const std::string& machine, ToolPoint tool, int screenX, int screenY, Take take);

    // Checks the typed text (called by Enter in the input): takes a valid
    // target and closes, or shows why not. Text left as it opened is the
    // tool point itself, not its shown rounding. Returns whether it was taken.
    bool submit();

    // Reads `text` as three finite numbers: true with the point, or false
    // with a message for the user.
    static bool parse(const char* text, ToolPoint& point, std::string& message);

    // The point as the input shows it: each coordinate with up to two
    // decimals ("12.5 3 -40.25").
    static std::string pointText(ToolPoint point);

    Fl_Input* input;
    Fl_Box* message;

private:
    Take take;
    ToolPoint opened{0, 0, 0};
    std::string openedText;
    std::string title;
    std::string messageText;
};

#endif
