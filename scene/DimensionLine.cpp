/*
 * Measures a line by the distance between its ends and compares lines byte by byte.
 */
#include "scene/DimensionLine.h"

#include <cmath>
#include <cstring>

double DimensionLine::length() const {
    return std::hypot(double(x2) - x1, double(z2) - z1);
}

bool DimensionLine::operator==(const DimensionLine& other) const {
    return std::memcmp(this, &other, sizeof other) == 0;
}
