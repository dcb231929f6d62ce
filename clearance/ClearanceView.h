#ifndef MOUNDRY_CLEARANCE_CLEARANCEVIEW_H
#define MOUNDRY_CLEARANCE_CLEARANCEVIEW_H

#include "clearance/LabelSpread.h"
#include "clearance/MeasuringThread.h"
#include "geometry/MachineClearance.h"
#include "scene/SiteUnit.h"

#include <exception>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SiteHost;

// The clearance over the site view (C, Shift+C): for the chosen machine, or
// for every machine, a line from its nearest point to each other machine's
// with the distance written beside it, and the parts of two machines that
// clash outlined in red with "clash" beside them. Whenever a machine stands
// anywhere else than at the last frame, its parts are read again before the
// next frame, outside the draw pass, and the pairs it is in are measured on
// a thread of their own while the pass draws the site; the pass then only
// draws the figures. So they follow every change (sliders, opened files,
// undo, playback). During
// playback a clash that begins leaves a notice naming the machines, their
// parts and the time; the playback goes on.
class ClearanceView {
public:
    enum Scope { Hidden, ChosenMachine, EveryMachine };

    // C and its layer over the view (ClearanceKeys); the clashes are told
    // while the host's KeyframePlayer plays.
    void attach(SiteHost& host);

    // One pair of machines, in list order, and their clearance.
    struct Figure {
        std::size_t first, second;
        Clearance clearance;
    };

    // Shows the clearance for `scope`, or hides it when it shows that scope
    // already; then asks the view to redraw.
    void toggle(SiteHost& host, Scope scope);
    bool active() const { return shown != Hidden; }

    // Every pair of the host's machines where they stand now, in list order
    // (the order --check prints them in), measured again only where one of
    // its machines moved since the last call. A GL context must be current.
    const std::vector<Figure>& figures(SiteHost& host);
    // Whether the view shows the pair: one of its machines is shown.
    bool shows(const SiteHost& host, const Figure& figure) const;

    // Called before each frame of the view, outside its draw pass, only
    // while active(), a GL context current: reads again where a machine
    // moved and begins measuring the pairs it is in, which goes on beside
    // the pass. Reading the machines can fail (GL giving back what a machine
    // did not draw whole, the clearance module missing from the install):
    // the clearance then hides and says why, and the program goes on.
    void prepare(SiteHost& host);
    // Called by the site view's draw pass after the machines, only while
    // active(), with the camera's modelview current: takes the figures
    // prepare() began to measure, tells during playback of a clash that
    // begins, and draws them.
    void draw(SiteHost& host);

    // What is written beside a pair's line: "12.41" (world units, on a site
    // without a unit), "3.10 m" in the site's unit, or "clash".
    static std::string label(const Clearance& clearance, const SiteUnit& unit = SiteUnit());

    Scope shown = Hidden;
    // What the last pass wrote beside the shown pairs' lines, and where, in
    // the pairs' order, each moved out of the way of the texts before it.
    std::vector<std::string> labelTexts;
    std::vector<LabelBox> labelBoxes;
    // The texts other overlays wrote over the view in this pass, which the
    // labels keep clear of (the reach envelopes' labels).
    std::function<std::vector<LabelBox>()> takenLabels = [] { return std::vector<LabelBox>{}; };
    // Whether the keyframes are playing, and the time they have reached.
    std::function<bool()> playing = [] { return false; };
    std::function<double()> playTime = [] { return 0.0; };

private:
    // Reads the poses again where a machine moved and begins measuring the
    // pairs it is in, first taking what an earlier call measured.
    void startMeasuring(SiteHost& host);
    // Waits for the measuring begun last and takes its figures; rethrows
    // what it threw.
    void finishMeasuring();
    // Hides the clearance, saying why.
    void cannotShow(SiteHost& host, const std::exception& error);
    // What is written beside a shown pair's line: label(), and for the
    // chosen machine the machine at its other end ("40.11 to Excavator",
    // "clash with DumpTruck").
    std::string pairLabel(const SiteHost& host, const Figure& figure) const;
    // Tells of every shown pair that clashes now and did not in the frame
    // before, or when the playback has just begun.
    void tellClashes(SiteHost& host, const std::vector<bool>& clashedBefore);
    // The edges of a part that are not between two faces of one plane: the
    // outline its faces make, each edge as two points in the part's frame.
    const std::vector<Point3>& outlineOf(const MachineShape& shape, std::size_t part);

    // Each machine's pose reading (SiteGeometry::poseReadings) the figures
    // are for, and the poses themselves, kept by the host's SiteGeometry.
    std::vector<unsigned long> measured;
    const std::vector<PosedMachine>* posed = nullptr;
    std::vector<Figure> worked;
    std::future<std::vector<Figure>> measuring;  // the figures being measured, when any
    std::vector<bool> clashedBefore;             // which pairs clashed before them
    bool wasPlaying = false;
    MeasuringThread thread;  // where the figures are measured beside the pass
    std::map<std::pair<const MachineShape*, std::size_t>, std::vector<Point3>> outlines;
};

#endif
