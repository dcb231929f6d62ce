#ifndef MOUNDRY_TESTS_VIEWCHECKS_H
#define MOUNDRY_TESTS_VIEWCHECKS_H

#include "support/ViewReadback.h"

// Checks on a camera read back from GL; each fails the calling test.

// Each axis of `got` (an eye position or a direction) within `tolerance` of
// (x, y, z).
void expectPoint(const double (&got)[3], double x, double y, double z, double tolerance);

// The perspective a machine's view sets up: the field of view to a
// thousandth of a degree, the aspect within `aspectTolerance`, near 0.1 and
// far 1000, and the modelview left current.
void expectLens(const ViewReadback& view, double fovy, double aspect, double aspectTolerance);

#endif
