#ifndef MOUNDRY_CLEARANCE_CLEARANCECHECK_H
#define MOUNDRY_CLEARANCE_CLEARANCECHECK_H

#include "geometry/MachineClearance.h"
#include "scene/SiteUnit.h"

#include <string>
#include <vector>

class Machine;
class SiteShapes;
struct Keyframe;

// What a check of the site found for one pair of machines: the least
// clearance and when, and the first clash and its parts.
struct PairCheck {
    std::size_t first, second;  // in the list's order
    Clearance least;            // the least clearance over the whole track
    double leastSeconds = 0;
    bool clashes = false;
    double clashSeconds = 0;  // the first time they clash
    std::string clashParts[2];
};

// Poses the machines at every sampled time of the keyframes (every 1/100 s
// from the first keyframe to the last, and at every keyframe), or once as
// they stand when there are none, and keeps for each pair, in list order,
// its least clearance and its first clash. A GL context must be current.
std::vector<PairCheck> checkSite(const std::vector<Machine*>& machines,
                                 const std::vector<Keyframe>& keyframes, SiteShapes& shapes);

// Whether a pair comes nearer than `margin` (in the site's unit; below 0:
// none) over the track, without clashing: it counts as a clash all the same.
bool underMargin(const PairCheck& check, const SiteUnit& unit, double margin);

// The line a pair prints: "clearance Excavator DumpTruck 0.83 at 2.40 s",
// "clash Excavator DumpTruck at 2.50 s: Bucket / Bed", without "at" when
// the site has no keyframes. On a site with a unit the clearance is in it
// and named ("0.21 m"); a pair under the margin is a clash and says so:
// "clash Excavator DumpTruck 0.21 m at 2.40 s: under the margin of 0.50 m".
std::string checkLine(const PairCheck& check, const std::vector<Machine*>& machines, bool keyframed,
                      const SiteUnit& unit = SiteUnit(), double margin = -1);

#endif
