#ifndef MOUNDRY_TESTS_GLTRACE_H
#define MOUNDRY_TESTS_GLTRACE_H

#include <FL/gl.h>

#include <string>
#include <vector>

// A record of the OpenGL calls the code under test makes, in order, with
// their arguments. The test programs are linked with the linker's --wrap for
// each traced function, so every call is recorded and then passed on to the
// real GL unchanged: the picture and GL's state are what they would be
// without the trace.
struct GlCall {
    std::string name;          // "glVertex3d", "glRotatef", ...
    std::vector<double> args;  // vector forms (glVertex3dv) are spread out
};

// Starts a fresh record (calls are recorded only between start and stop).
void startGlTrace();
std::vector<GlCall> stopGlTrace();

// One glBegin ... glEnd block of a trace, with each vertex's position as
// issued (before any transform) and the normal and colour current for it.
struct TracedVertex {
    double x, y, z;
    double nx, ny, nz;
    double r, g, b;
};
struct TracedPrimitive {
    GLenum mode;
    std::vector<TracedVertex> vertices;
};
std::vector<TracedPrimitive> tracedPrimitives(const std::vector<GlCall>& calls);

// Whether the two traces hold the same calls with the same arguments.
bool sameCalls(const std::vector<GlCall>& a, const std::vector<GlCall>& b);

// The calls whose name is `name`, in order.
std::vector<GlCall> callsNamed(const std::vector<GlCall>& calls, const std::string& name);

#endif
