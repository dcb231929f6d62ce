#ifndef MOUNDRY_SCENE_SITEUNIT_H
#define MOUNDRY_SCENE_SITEUNIT_H

#include <string>

// How long one world unit is on the ground: `length` of the unit `name`
// (one of m, cm, mm, ft, in). A site without one says nothing of its scale,
// and its figures stay plain numbers of world units.
//
// Every length the program shows or prints goes through format or figure,
// so that a site with a unit shows every figure in that unit and names it.
class SiteUnit {
public:
    // No unit: figures are world units.
    SiteUnit() = default;
    // One world unit is `length` of `name`; the caller has checked both
    // (known and isLength).
    SiteUnit(std::string name, double length);

    bool given() const { return !unitName.empty(); }
    // The unit's name, empty with none.
    const std::string& name() const { return unitName; }
    // How many of the unit one world unit is (1 with none).
    double length() const { return unitLength; }

    // The names the program knows, with the metres in one of each.
    static bool known(const std::string& name);
    static double metresIn(const std::string& name);
    // A unit's length: a finite number above 0.
    static bool isLength(double length);
    // The names the program knows, as a message lists them: "m, cm, mm, ft or in".
    static const char* knownNames();

    // A world length in the unit (the length itself with none), and back.
    double fromWorld(double worldLength) const { return worldLength * unitLength; }
    double toWorld(double length) const { return length / unitLength; }
    // A world length in metres, for the drawings and the export; with no
    // unit, a world unit is taken as a metre.
    double metres(double worldLength) const;

    // A world length with `decimals` decimals and the unit's name: "3.25 m",
    // or "13.00 units" with no unit. For the figures that name their unit
    // whether the site gives one or not.
    std::string format(double worldLength, int decimals = 2) const;
    // The same with a unit; with none, the number alone ("13.00"), as the
    // figures that were plain numbers before units were given show it.
    std::string figure(double worldLength, int decimals = 2) const;

    // The same name and the same length, bit for bit.
    bool operator==(const SiteUnit& other) const;
    bool operator!=(const SiteUnit& other) const { return !(*this == other); }

private:
    std::string unitName;
    double unitLength = 1;
};

#endif
