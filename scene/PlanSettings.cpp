/*
 * Turns paper names into papers and back, and works out and compares plan settings. The name and
 * dimension tables are both indexed by Paper::Size, so their rows must keep the enum's order.
 * Names are read in either case but written in the table's spelling, so a written name reads back
 * as the same paper.
 */
#include "scene/PlanSettings.h"

#include <cctype>
#include <cstring>

namespace {

const char* const SizeNames[] = {"A4", "A3", "Letter"};
// Width and height of each size upright, in millimetres.
const double Upright[][2] = {{210, 297}, {297, 420}, {215.9, 279.4}};

std::string lowered(const std::string& text) {
    std::string low;
    // tolower takes only unsigned char values or EOF, and a plain char may be negative.
    for (char c : text) low += char(std::tolower(static_cast<unsigned char>(c)));
    return low;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::string Paper::name() const {
    return std::string(SizeNames[size]) + (landscape ? " landscape" : " portrait");
}

bool Paper::fromName(const std::string& text, Paper& paper) {
    const std::string low = lowered(text);
    const std::size_t space = low.find(' ');
    const std::string size = low.substr(0, space);
    // "a4 portrait" splits at index 2 into "a4" and "portrait"; with no space, size has already
    // taken the whole text.
    const std::string turn = space == std::string::npos ? "landscape" : low.substr(space + 1);
    if (turn != "landscape" && turn != "portrait") return false;
    for (int i = 0; i < 3; ++i)
        if (size == lowered(SizeNames[i])) {
            paper.size = Size(i);
            paper.landscape = turn == "landscape";
            return true;
        }
    return false;
}

double Paper::widthMm() const {
    return Upright[size][landscape ? 1 : 0];
}

double Paper::heightMm() const {
    return Upright[size][landscape ? 0 : 1];
}

double PlanSettings::marginLength() const {
    if (marginSet()) return margin;
    if (!unit.given()) return 0;
    // With a unit of 0.5 m, 1 / 0.5 gives a margin of 2 units.
    return DefaultMarginMetres / SiteUnit::metresIn(unit.name());
}

bool PlanSettings::operator==(const PlanSettings& other) const {
    return unit == other.unit && sameBits(easting, other.easting) &&
           sameBits(northing, other.northing) && sameBits(north, other.north) &&
           sameBits(margin, other.margin) && paper == other.paper && dimensions == other.dimensions;
}
