/*
 * Brings up an EGL display, then a pixel buffer and an OpenGL context on it, and takes them down
 * in the destructor. In between, useSurface rebinds the same context with or without the buffer,
 * so GL state carries over.
 */
#include "clearance/HeadlessGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("no OpenGL without a display (" + what + ")");
}

}  // namespace

HeadlessGl::HeadlessGl() {
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay) fail("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay egl = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor))
        fail("EGL's surfaceless platform did not start");
    display = egl;
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                             EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(egl, wanted, &config, 1, &count) ||
        count < 1) {
        // The destructor does not run when the constructor throws, so the display has to be ended
        // here before failing.
        eglTerminate(egl);
        fail("EGL offers no OpenGL configuration");
    }
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(egl, config, size);
    context = eglCreateContext(egl, config, EGL_NO_CONTEXT, nullptr);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(egl, surface, surface, context)) {
        // Either of the two may have been made; ending the display frees that one as well.
        eglTerminate(egl);
        fail("EGL made no OpenGL context");
    }
}

HeadlessGl::~HeadlessGl() {
    // A context that is still current is not destroyed until it is released, so this comes first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);
    eglReleaseThread();
}

void HeadlessGl::useSurface(bool withSurface) {
    EGLSurface drawn = withSurface ? surface : EGL_NO_SURFACE;
    eglMakeCurrent(display, drawn, drawn, context);
}
