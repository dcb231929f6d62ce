/*
 * Records GL calls through wrappers put in by the linker, and turns the record into data that
 * tests can compare. Between startGlTrace and stopGlTrace a wrapper adds its name and arguments
 * through note and then calls the real function; outside that span it only passes the call on. The
 * flag and the record are shared by the whole program, so one trace runs at a time. The functions
 * that read a trace work on the returned vector alone and need no GL context.
 */
#include "support/GlTrace.h"

#include <GL/glu.h>

namespace {

bool tracing = false;
std::vector<GlCall> record;

// The arguments are gathered before the flag is tested, so a wrapper for a vector form reads
// through its pointer even when no trace is on.
void note(const char* name, std::vector<double> args) {
    if (tracing) record.push_back({name, std::move(args)});
}

// The arguments a wrapper records, each as a double.
template <typename... Values>
std::vector<double> recorded(Values... values) {
    // Widening a float is exact, so a traced 0.1f equals double(0.1f) but not the double 0.1.
    return {double(values)...};
}

}  // namespace

void startGlTrace() {
    // Also drops the calls of a trace that was started and never stopped.
    record.clear();
    tracing = true;
}

std::vector<GlCall> stopGlTrace() {
    tracing = false;
    return std::move(record);
}

std::vector<TracedPrimitive> tracedPrimitives(const std::vector<GlCall>& calls) {
    std::vector<TracedPrimitive> primitives;
    // GL's own initial normal and colour. They stand for vertices issued before the trace sets
    // either one, since values set before the trace began are not in it.
    double normal[3] = {0, 0, 1};
    double colour[3] = {1, 1, 1};
    bool open = false;
    for (const GlCall& call : calls) {
        const std::string& n = call.name;
        if (n == "glBegin") {
            primitives.push_back({GLenum(call.args[0]), {}});
            open = true;
        } else if (n == "glEnd") {
            open = false;
        } else if (n.rfind("glNormal", 0) == 0) {
            // The test above matches a prefix, so the d, f and dv forms are handled alike. The
            // value outlives glEnd, as in GL, and carries over into later primitives.
            for (int i = 0; i < 3; ++i) normal[i] = call.args[i];
        } else if (n.rfind("glColor", 0) == 0 && n != "glColorMaterial" && n != "glColorMask") {
            // glColorMaterial shares the prefix but records only two arguments, so reading a third
            // from it would run past the end.
            for (int i = 0; i < 3; ++i) colour[i] = call.args[i];
        } else if (n.rfind("glVertex", 0) == 0 && open) {
            // glVertex2* leaves z at 0.
            const double z = call.args.size() > 2 ? call.args[2] : 0;
            // Each vertex copies the normal and colour current at that moment: red, vertex, green,
            // vertex gives one red and one green vertex in the same primitive.
            primitives.back().vertices.push_back({call.args[0], call.args[1], z, normal[0],
                                                  normal[1], normal[2], colour[0], colour[1],
                                                  colour[2]});
        }
    }
    return primitives;
}

std::vector<GlCall> callsNamed(const std::vector<GlCall>& calls, const std::string& name) {
    std::vector<GlCall> found;
    for (const GlCall& call : calls)
        if (call.name == name) found.push_back(call);
    return found;
}

// The wrappers. Each records its call and hands it to the real function.
// `params` and `args` are the function's parameters and the names that pass
// them on; `values` are what the trace records of them.
#define MOUNDRY_TRACE(ret, name, params, args, values) \
    extern "C" ret __real_##name params;               \
    extern "C" ret __wrap_##name params {              \
        note(#name, recorded values);                  \
        return __real_##name args;                     \
    }

// With --wrap, a call to glBegin reaches __wrap_glBegin, and __real_glBegin names the library's
// function. A newly traced function needs both an entry here and its linker option, or its __real_
// name stays undefined. The values stand in brackets so that the macro takes them as one argument
// and they become the argument list of recorded.
MOUNDRY_TRACE(void, glBegin, (GLenum m), (m), (double(m)))
MOUNDRY_TRACE(void, glEnd, (), (), ())
MOUNDRY_TRACE(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glVertex2f, (GLfloat x, GLfloat y), (x, y), (x, y))
MOUNDRY_TRACE(void, glVertex3dv, (const GLdouble* v), (v), (v[0], v[1], v[2]))
MOUNDRY_TRACE(void, glNormal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glNormal3dv, (const GLdouble* v), (v), (v[0], v[1], v[2]))
MOUNDRY_TRACE(void, glColor3d, (GLdouble r, GLdouble g, GLdouble b), (r, g, b), (r, g, b))
MOUNDRY_TRACE(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), (r, g, b))
MOUNDRY_TRACE(void, glPushMatrix, (), (), ())
MOUNDRY_TRACE(void, glPopMatrix, (), (), ())
MOUNDRY_TRACE(void, glLoadIdentity, (), (), ())
MOUNDRY_TRACE(void, glMatrixMode, (GLenum m), (m), (double(m)))
MOUNDRY_TRACE(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z),
              (a, x, y, z))
MOUNDRY_TRACE(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (x, y, z))
MOUNDRY_TRACE(void, glMultMatrixf, (const GLfloat* m), (m),
              (m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12],
               m[13], m[14], m[15]))
MOUNDRY_TRACE(void, glLineWidth, (GLfloat w), (w), (w))
MOUNDRY_TRACE(void, glEnable, (GLenum c), (c), (double(c)))
MOUNDRY_TRACE(void, glDisable, (GLenum c), (c), (double(c)))
MOUNDRY_TRACE(void, glClear, (GLbitfield m), (m), (double(m)))
MOUNDRY_TRACE(void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a),
              (r, g, b, a))
MOUNDRY_TRACE(void, glClearStencil, (GLint s), (s), (double(s)))
MOUNDRY_TRACE(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h),
              (double(x), double(y), double(w), double(h)))
MOUNDRY_TRACE(void, glColorMaterial, (GLenum f, GLenum m), (f, m), (double(f), double(m)))
MOUNDRY_TRACE(void, glLightfv, (GLenum l, GLenum p, const GLfloat* v), (l, p, v),
              (double(l), double(p), v[0], v[1], v[2], v[3]))
MOUNDRY_TRACE(void, glStencilFunc, (GLenum f, GLint r, GLuint m), (f, r, m),
              (double(f), double(r), double(m)))
MOUNDRY_TRACE(void, glStencilOp, (GLenum a, GLenum b, GLenum c), (a, b, c),
              (double(a), double(b), double(c)))
MOUNDRY_TRACE(void, glStencilMask, (GLuint m), (m), (double(m)))
MOUNDRY_TRACE(void, gluPerspective, (GLdouble f, GLdouble a, GLdouble n, GLdouble z), (f, a, n, z),
              (f, a, n, z))

bool sameCalls(const std::vector<GlCall>& a, const std::vector<GlCall>& b) {
    // The comparison is exact and in order, names included: glVertex3f and glVertex3d with equal
    // arguments count as different calls.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
    return true;
}
