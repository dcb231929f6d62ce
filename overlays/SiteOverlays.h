#ifndef MOUNDRY_OVERLAYS_SITEOVERLAYS_H
#define MOUNDRY_OVERLAYS_SITEOVERLAYS_H

#include "overlays/OverlayDrawing.h"
#include "overlays/OverlayPass.h"
#include "overlays/ReachEnvelope.h"

#include <map>
#include <optional>
#include <vector>

class Machine;
class SiteHost;

// What the site view draws over the machines: the joint frames (J, Shift+J)
// and the reach envelopes (E, Shift+E), each for the chosen machine or for
// every machine. Both start hidden; while both are hidden the view draws
// exactly what it drew without them.
class SiteOverlays {
public:
    enum Scope { Hidden, ChosenMachine, EveryMachine };

    // J, E and their layer over the view (OverlayKeys).
    void attach(SiteHost& host);

    // Shows the overlay for `scope`, or hides it when it shows that scope
    // already; then asks the view to redraw.
    void toggleJointFrames(SiteHost& host, Scope scope);
    void toggleEnvelopes(SiteHost& host, Scope scope);

    // Whether the view has anything of these to draw.
    bool active() const { return jointFramesShown != Hidden || envelopesShown != Hidden; }

    // Called by the site view's draw pass after the machines, only while
    // active(), with the camera's modelview current: the envelopes on the
    // ground, then the joint frames over everything.
    void draw(SiteHost& host);

    // The machine's envelope, computed on first use and kept (the joint
    // ranges never change); null for a machine without a tool.
    const ReachEnvelope* envelopeOf(Machine& machine);

    // For which machines each overlay is shown.
    Scope jointFramesShown = Hidden;
    Scope envelopesShown = Hidden;

private:
    // Turns the machines' joint recording on while joint frames are shown.
    void recordJoints(SiteHost& host);

    std::map<const Machine*, std::optional<ReachEnvelope>> computed;
    // What the pass being drawn shows, kept between passes so that a pass
    // does not allocate it anew.
    OverlayPass pass;
    std::vector<WorldFrame> machineFrames;  // one machine's, as the pass takes them
    // Where the envelopes' labels stand in the view, for the texts written
    // after them (none while the envelopes are hidden).
    WrittenTexts* written = nullptr;
};

#endif
