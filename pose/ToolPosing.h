#ifndef MOUNDRY_POSE_TOOLPOSING_H
#define MOUNDRY_POSE_TOOLPOSING_H

#include "pose/ToolPoseSolver.h"
#include "scene/SiteUnit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class EditHistory;
class Fl_Widget;
class Machine;
class SiteHost;
class ToolDrag;
class ToolTargetEntry;

// Posing the chosen machine by its tool point. T opens an entry for the
// tool's target (x y z); Enter solves the joints for it as one undo step.
// A target out of reach is solved as near as it can be, and the notice says
// by how much it misses. Ctrl+left-drag in the world view drags the tool
// point in the horizontal plane through it (with Shift, the vertical plane
// facing the camera), the joints and sliders following at each motion; the
// release is one undo step. While the drag lasts the view shows its target.
class ToolPosing {
public:
    ToolPosing();
    ~ToolPosing();

    // Binds T and its help, puts the entry into the Escape order, takes the
    // view's Ctrl+left-drags and draws the drag's marker over the site; the
    // poses are steps of the host's EditHistory. The entry opens over the
    // top left corner of the host's view widget.
    void attach(SiteHost& host);

    // Opens the entry for the chosen machine, filled with its tool point;
    // with no machine chosen, or one without a tool, nothing happens.
    void openEntry();

    // Solves the machine's joints for `target`, from its pose as it is, and
    // sets them as one undo step; shows the miss when out of reach. Returns
    // the solved pose, or nothing for a machine without a tool.
    std::optional<ToolPose> poseTo(Machine& machine, Point3 target);

    // The notice for a target missed by `miss` world units: "out of reach
    // by 3.2", or in the site's unit, "out of reach by 0.8 m".
    static std::string outOfReachText(float miss, const SiteUnit& unit = SiteUnit());

    // A mouse event over the view (Fl::event_x() and Fl::event_y() in its
    // pixels): a Ctrl+left press in the world view with a machine chosen
    // starts a drag, which keeps every event up to its release. Returns
    // non-zero when it took the event.
    int pointerEvent(int event);
    bool dragging() const { return drag != nullptr; }

    ToolTargetEntry* entry = nullptr;  // made when first opened; the window owns it
    std::unique_ptr<ToolDrag> drag;    // the drag under way, if any

private:
    // Ends the drag under way, if any, recording its change as one step.
    void endDrag();
    // Records the machine's change from `before` as one undo step.
    void recordPose(Machine& machine, std::vector<float> before);

    SiteHost* host = nullptr;
    EditHistory* history = nullptr;
    Fl_Widget* anchor = nullptr;
};

#endif
