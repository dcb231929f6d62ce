/*
 * Scales world lengths by the site's unit length, then either prints them with the unit's name or
 * converts them to metres through a small table of units.
 */
#include "scene/SiteUnit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

struct KnownUnit {
    const char* name;
    double metres;
};

// Every unit a site may be measured in, with the metres in one of it.
const KnownUnit Units[] = {
    {"m", 1}, {"cm", 0.01}, {"mm", 0.001}, {"ft", 0.3048}, {"in", 0.0254},
};

// Matches the exact spelling, case included, so "M" and the empty name both give null.
const KnownUnit* find(const std::string& name) {
    for (const KnownUnit& unit : Units)
        if (name == unit.name) return &unit;
    return nullptr;
}

std::string number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

SiteUnit::SiteUnit(std::string name, double length)
    : unitName(std::move(name)), unitLength(length) {
}

bool SiteUnit::known(const std::string& name) {
    return find(name) != nullptr;
}

double SiteUnit::metresIn(const std::string& name) {
    const KnownUnit* unit = find(name);
    // The empty name of a site with no unit ends here too, so metres() then multiplies by 1.
    return unit ? unit->metres : 1;
}

bool SiteUnit::isLength(double length) {
    // Infinity passes the > 0 test, so it needs isfinite; zero is refused because toWorld divides
    // by the length.
    return std::isfinite(length) && length > 0;
}

const char* SiteUnit::knownNames() {
    return "m, cm, mm, ft or in";
}

double SiteUnit::metres(double worldLength) const {
    // With a unit of 2 ft, a world length of 3 is 6 ft, and 6 * 0.3048 gives 1.8288 m.
    return fromWorld(worldLength) * metresIn(unitName);
}

std::string SiteUnit::format(double worldLength, int decimals) const {
    return number(fromWorld(worldLength), decimals) + " " + (given() ? unitName : "units");
}

std::string SiteUnit::figure(double worldLength, int decimals) const {
    if (!given()) return number(worldLength, decimals);
    return format(worldLength, decimals);
}

bool SiteUnit::operator==(const SiteUnit& other) const {
    return unitName == other.unitName &&
           std::memcmp(&unitLength, &other.unitLength, sizeof unitLength) == 0;
}
