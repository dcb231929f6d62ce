#ifndef MOUNDRY_TESTS_MACHINECHECKS_H
#define MOUNDRY_TESTS_MACHINECHECKS_H

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <cstddef>
#include <functional>
#include <vector>

class Machine;

// Checks on what a machine's draw() hands GL. Each fails the calling test
// where the draw does not hold to it.

// Traces `draw` from the current modelview and checks that it leaves the
// modelview stack as deep as it found it and GL_MODELVIEW current, and pops as
// many matrices as it pushes. Returns the trace.
std::vector<GlCall> traceDrawKeepingTheMatrixStack(const std::function<void()>& draw);

// Runs `draw` from a moved and turned modelview and checks that it leaves that
// matrix exactly as found, the stack as deep and GL_MODELVIEW current, with
// exactly `pushes` glPushMatrix and as many glPopMatrix calls. Loads the
// identity afterwards.
void expectDrawLeavesModelviewAsFound(const std::function<void()>& draw, std::size_t pushes);

// The machine reports a tool and puts it within `tolerance` of (x, y, z).
void expectToolAt(Machine& machine, float x, float y, float z, double tolerance);

// A four-cornered face as issued, told by its first and third corners, and the
// x and y of the normal it must carry (its z is 0).
struct SideQuad {
    const char* what;
    double first[3], third[3];
    double nx, ny;
};

// Checks that `draw` issues exactly one four-cornered primitive with each
// side's first and third corners, and that it carries that side's normal.
void expectSideNormals(const std::function<void()>& draw, const std::vector<SideQuad>& sides);

// The arguments of each glColor3d call in `calls`, in order.
std::vector<std::vector<double>> colours(const std::vector<GlCall>& calls);

// The glTranslated moves in `calls` that go 1.5 up, where a truck puts each
// wheel's centre, in order.
std::vector<std::vector<double>> wheelCentres(const std::vector<GlCall>& calls);

// The traced vertex was issued at (x, y, z), to 1e-12.
void expectTracedVertex(const TracedVertex& v, double x, double y, double z);

// Whether a received vertex carries this colour, to a thousandth.
bool hasColour(const FeedbackVertex& v, double r, double g, double b);

#endif
