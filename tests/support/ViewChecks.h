#ifndef MOUNDRY_TESTS_VIEWCHECKS_H
#define MOUNDRY_TESTS_VIEWCHECKS_H

#include "support/ViewReadback.h"

class Machine;

// Checks on a camera read back from GL; each fails the calling test.

// Each axis of `got` (an eye position or a direction) within `tolerance` of
// (x, y, z).
void expectPoint(const double (&got)[3], double x, double y, double z, double tolerance);

// The perspective a machine's view sets up: the field of view to a
// thousandth of a degree, the aspect within `aspectTolerance`, near 0.1 and
// far 1000, and the modelview left current.
void expectLens(const ViewReadback& view, double fovy, double aspect, double aspectTolerance);

// The machine's chase view, set up from projection mode with `aspect`: a 40
// degree lens, the eye at (eyeX, eyeY, eyeZ), looking `pitch` degrees below
// the horizontal with its direction turned 20 degrees from -Z toward -X.
void expectChaseView(Machine& machine, float aspect, double pitch, double eyeX, double eyeY,
                     double eyeZ);

// The machine's driver's view, set up from projection mode with `aspect`:
// setupDriverView returns true, a 70 degree lens, the eye `height` up and
// `ahead` world units out from (x, 0, z) along the direction `turn` degrees
// about +Y from world +X, looking level along that direction, Y up.
void expectSeatView(Machine& machine, float aspect, double turn, double ahead, double height,
                    double x, double z);

#endif
