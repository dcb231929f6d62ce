#ifndef MOUNDRY_POSE_MACHINEMOVING_H
#define MOUNDRY_POSE_MACHINEMOVING_H

#include "render/Point3.h"

#include <memory>
#include <string>

class EditHistory;
class Machine;
class MachineMove;
class SiteHost;
struct MovedMachine;

// Moving and turning machines on the ground with the mouse, in the world
// view and the plan (where the press finds the machine by its footprint). A left press on a machine chooses it, as a click always has; once
// the pointer has gone more than 4 pixels from the press, the machine's X
// and Z follow the pointer across the floor (with Shift held at the press,
// its Orientation turns it about its own X and Z instead). While it moves,
// its clearance to the nearest other machine is written beside it, and the
// zones' layer shows its footprint and zones (told through MovedMachine). The
// release is one undo step; Escape during the move puts the machine back.
class MachineMoving {
public:
    // Escape puts a moving machine back before anything else closes.
    static constexpr int EscapeLevel = -10;
    // How far, in pixels, the pointer goes from the press before a move.
    static constexpr int StillPixels = 4;

    MachineMoving();
    ~MachineMoving();

    // Takes the view's plain left presses on a machine, puts the move into
    // the Escape order and draws the clearance beside the moving machine.
    void attach(SiteHost& host);

    // A mouse event over the view (Fl::event_x() and Fl::event_y() in its
    // pixels); returns non-zero when it took it.
    int pointerEvent(int event);

    bool moving() const { return move != nullptr; }
    // The moving machine's nearest other machine and the clearance written
    // beside it ("3.00 to Dump Truck"), empty while none can be measured.
    const std::string& clearanceText() const { return clearance; }

    // The work of one motion of the pointer during a move, at the view's
    // pixel (x, y): the machine's parameters and its clearance.
    void moveTo(int x, int y);

private:
    // The machine whose footprint holds the floor's point under the plan's
    // pixel (x, y), or null.
    Machine* footprintAt(int x, int y);
    // Measures the moving machine's clearance to its nearest neighbour.
    void measure();
    // Starts the move of the pressed machine from the floor's point `from`.
    void startMove(const Point3& from);
    // Ends the move under way, if any, recording its change as one step.
    void endMove();
    // Puts the moving machine back and drops the move (Escape).
    void putBack();
    void draw(int width, int height) const;

    SiteHost* host = nullptr;
    EditHistory* history = nullptr;
    MovedMachine* moved = nullptr;  // what the zones' layer is told
    std::unique_ptr<MachineMove> move;
    Machine* pressed = nullptr;  // the machine pressed on, until the release
    bool turning = false;        // Shift was held at the press
    int pressX = 0, pressY = 0;
    std::string clearance;
    Point3 nearest[2] = {};  // the clearance's ends, on the moving machine first
};

#endif
