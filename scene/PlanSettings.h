#ifndef MOUNDRY_SCENE_PLANSETTINGS_H
#define MOUNDRY_SCENE_PLANSETTINGS_H

#include "scene/DimensionLine.h"
#include "scene/SiteUnit.h"

#include <string>
#include <vector>

// The sheet a site's drawings are laid out on.
struct Paper {
    enum Size { A4, A3, Letter };

    Size size = A3;
    bool landscape = true;

    // "A3 landscape", as the file and the U entry write it.
    std::string name() const;
    // The paper a name gives ("A4", "a4 portrait", "Letter landscape"; a
    // size alone is landscape); false for any other text.
    static bool fromName(const std::string& text, Paper& paper);
    // The sheet's width and height in millimetres, as it is turned.
    double widthMm() const;
    double heightMm() const;

    bool operator==(const Paper& other) const {
        return size == other.size && landscape == other.landscape;
    }
    bool operator!=(const Paper& other) const { return !(*this == other); }
};

// What places the site on the ground and on paper: how long a world unit
// is, where world (0, 0) lies (easting and northing, in the unit), which way
// true north is (degrees clockwise from world -Z, seen from above), the
// margin kept clear around each machine's zones (in the unit) and the
// drawings' paper, and the lengths measured on the ground with the tape. A
// site never given them has none: no unit, the origin at (0, 0), north
// along -Z, no margin set, A3 landscape paper and no dimension lines.
struct PlanSettings {
    // The margin a site with a unit has until one is set: 1 m.
    static constexpr double DefaultMarginMetres = 1;

    SiteUnit unit;
    double easting = 0;
    double northing = 0;
    double north = 0;
    // Below 0: none set (the default's, once the site has a unit).
    double margin = -1;
    Paper paper;
    std::vector<DimensionLine> dimensions;  // in the order measured

    bool marginSet() const { return margin >= 0; }
    // The margin in the unit: the one set, 1 m without one, and none (0)
    // for a site without a unit and no margin set.
    double marginLength() const;
    // The same as a world length.
    double marginWorld() const { return unit.toWorld(marginLength()); }

    // Equal bit for bit (so -0 differs from 0).
    bool operator==(const PlanSettings& other) const;
    bool operator!=(const PlanSettings& other) const { return !(*this == other); }
};

#endif
