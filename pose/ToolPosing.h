#ifndef MOUNDRY_POSE_TOOLPOSING_H
#define MOUNDRY_POSE_TOOLPOSING_H

#include "pose/ToolPoseSolver.h"

#include <memory>
#include <optional>
#include <string>

class EditHistory;
class Fl_Widget;
class Machine;
class SiteHost;
class ToolTargetEntry;

// Posing the chosen machine by its tool point. T opens an entry for the
// tool's target (x y z); Enter solves the joints for it as one undo step.
// A target out of reach is solved as near as it can be, and the notice says
// by how much it misses.
class ToolPosing {
public:
    ToolPosing();
    ~ToolPosing();

    // Binds T and its help, and puts the entry into the Escape order. The
    // entry opens over `anchor`'s top left corner (the site view).
    void attach(SiteHost& host, EditHistory& history, Fl_Widget& anchor);

    // Opens the entry for the chosen machine, filled with its tool point;
    // with no machine chosen, or one without a tool, nothing happens.
    void openEntry();

    // Solves the machine's joints for `target`, from its pose as it is, and
    // sets them as one undo step; shows the miss when out of reach. Returns
    // the solved pose, or nothing for a machine without a tool.
    std::optional<ToolPose> poseTo(Machine& machine, ToolPoint target);

    // The notice for a target missed by `miss` world units: "out of reach
    // by 3.2".
    static std::string outOfReachText(float miss);

    std::unique_ptr<ToolTargetEntry> entry;  // made when first opened

private:
    SiteHost* host = nullptr;
    EditHistory* history = nullptr;
    Fl_Widget* anchor = nullptr;
};

#endif
