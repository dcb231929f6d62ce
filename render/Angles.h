#ifndef MOUNDRY_RENDER_ANGLES_H
#define MOUNDRY_RENDER_ANGLES_H

// Pi to double precision, for the turns the features work out in radians
// (the machines' own drawing keeps its degrees and its own constant).
constexpr double Pi = 3.14159265358979323846;

#endif
