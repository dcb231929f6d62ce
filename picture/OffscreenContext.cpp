/*
 * Provides one OpenGL context that draws without a window, into a pbuffer. The first call to
 * shared() loads libEGL at run time, opens the surfaceless display, picks a config and creates the
 * context, but no drawing surface yet. makeCurrent() has to come before any GL call meant for this
 * context: it supplies a pbuffer of the requested size, reusing the last one when the size is
 * unchanged, and binds it to the calling thread. Failures surface as std::runtime_error, and those
 * of EGL calls carry its error code.
 */
#include "picture/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// EGL's entry points, looked up in its library when the first offscreen
// context is made: a start that draws nothing offscreen (the window's, a
// picture of the shown window) does not load EGL.
struct EglLibrary {
    // decltype takes only the type of each function without using it, so these pointers match the
    // EGL headers yet create no link-time need for libEGL.
    decltype(&eglGetError) getError;
    decltype(&eglGetPlatformDisplay) getPlatformDisplay;
    decltype(&eglInitialize) initialize;
    decltype(&eglTerminate) terminate;
    decltype(&eglBindAPI) bindApi;
    decltype(&eglChooseConfig) chooseConfig;
    decltype(&eglGetConfigAttrib) getConfigAttrib;
    decltype(&eglCreateContext) createContext;
    decltype(&eglCreatePbufferSurface) createPbufferSurface;
    decltype(&eglDestroySurface) destroySurface;
    decltype(&eglMakeCurrent) makeCurrent;
};

// Looks up one entry point, by the name of the function it stands for.
template <typename Function>
void lookUp(void* library, Function& entry, const char* name) {
    entry = reinterpret_cast<Function>(::dlsym(library, name));
    if (!entry)
        throw std::runtime_error(std::string("no offscreen drawing: libEGL has no ") + name);
}

// Loaded once; a library that cannot be loaded throws, and a later call
// tries again.
const EglLibrary& eglLibrary() {
    // The static is set only once the lambda returns, so a lookup that throws midway never leaves
    // a half-filled table for later callers.
    static const EglLibrary library = [] {
        // The handle is not closed after success, because the pointers stay valid only while the
        // library is loaded. RTLD_LOCAL keeps its symbols from resolving references in libraries
        // loaded later.
        void* handle = ::dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(std::string("no offscreen drawing: ") + ::dlerror());
        EglLibrary calls;
        lookUp(handle, calls.getError, "eglGetError");
        lookUp(handle, calls.getPlatformDisplay, "eglGetPlatformDisplay");
        lookUp(handle, calls.initialize, "eglInitialize");
        lookUp(handle, calls.terminate, "eglTerminate");
        lookUp(handle, calls.bindApi, "eglBindAPI");
        lookUp(handle, calls.chooseConfig, "eglChooseConfig");
        lookUp(handle, calls.getConfigAttrib, "eglGetConfigAttrib");
        lookUp(handle, calls.createContext, "eglCreateContext");
        lookUp(handle, calls.createPbufferSurface, "eglCreatePbufferSurface");
        lookUp(handle, calls.destroySurface, "eglDestroySurface");
        lookUp(handle, calls.makeCurrent, "eglMakeCurrent");
        return calls;
    }();
    return library;
}

// eglGetError reports on the thread's most recent EGL call and then resets the code, so call this
// directly after the failing call, before any other EGL call.
std::runtime_error eglFailure(const std::string& what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglLibrary().getError()));
    return std::runtime_error("no offscreen drawing: " + what + " (EGL error " + code + ")");
}

}  // namespace

OffscreenContext& OffscreenContext::shared() {
    // Never deleted: EGL is torn down with the process.
    static OffscreenContext* context = new OffscreenContext;
    return *context;
}

OffscreenContext::OffscreenContext()
    : display(EGL_NO_DISPLAY), config(nullptr), context(EGL_NO_CONTEXT), pbuffer(EGL_NO_SURFACE) {
    EGLDisplay egl = eglLibrary().getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                     EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    // A missing display short-circuits the test, so initialize never receives EGL_NO_DISPLAY.
    if (egl == EGL_NO_DISPLAY || !eglLibrary().initialize(egl, &major, &minor))
        throw eglFailure("cannot open EGL's surfaceless display");
    // The buffers the view's window has: 8-bit RGBA, 24-bit depth, 8 stencil bits.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLConfig chosen = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, hence the separate test of count. The
    // colour, depth and stencil sizes are minimums, so the chosen config may have more bits.
    if (!eglLibrary().bindApi(EGL_OPENGL_API) ||
        !eglLibrary().chooseConfig(egl, wanted, &chosen, 1, &count) || count == 0) {
        // Built before terminate, which is itself an EGL call and would replace the error code
        // being reported.
        const std::runtime_error failure = eglFailure("EGL offers no OpenGL pbuffer");
        eglLibrary().terminate(egl);
        throw failure;
    }
    // No attributes: OpenGL 1.0 asked for, which gives a compatibility
    // context with the fixed-function pipeline the view draws with.
    EGLContext made = eglLibrary().createContext(egl, chosen, EGL_NO_CONTEXT, nullptr);
    if (made == EGL_NO_CONTEXT) {
        const std::runtime_error failure = eglFailure("cannot make an OpenGL context");
        eglLibrary().terminate(egl);
        throw failure;
    }
    display = egl;
    config = chosen;
    context = made;
}

void OffscreenContext::makeCurrent(int width, int height) {
    // The stored size is compared only once a pbuffer exists. Repeating 800 x 600 skips straight
    // to the bind below; 800 x 601 makes a new pbuffer.
    if (pbuffer == EGL_NO_SURFACE || width != pbufferWidth || height != pbufferHeight) {
        EGLint largestWidth = 0, largestHeight = 0;
        eglLibrary().getConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &largestWidth);
        eglLibrary().getConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &largestHeight);
        // Checked before the old pbuffer is touched, so a refused size leaves it usable. The
        // limits start at 0, so if the queries fail every size is refused.
        if (width < 1 || height < 1 || width > largestWidth || height > largestHeight)
            throw std::runtime_error("cannot draw a picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels offscreen: at most " +
                                     std::to_string(largestWidth) + " x " +
                                     std::to_string(largestHeight));
        if (pbuffer != EGL_NO_SURFACE) {
            // A surface that is still current is not really destroyed until it is released, so it
            // is unbound first.
            eglLibrary().makeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglLibrary().destroySurface(display, pbuffer);
            // If creation fails below, this makes the next call try again, even for the old size.
            pbuffer = EGL_NO_SURFACE;
        }
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        pbuffer = eglLibrary().createPbufferSurface(display, config, size);
        if (pbuffer == EGL_NO_SURFACE)
            throw eglFailure("cannot make a pbuffer of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
        pbufferWidth = width;
        pbufferHeight = height;
    }
    // Done on every call, even with an unchanged size, since another context may have become
    // current on this thread in between.
    if (!eglLibrary().makeCurrent(display, pbuffer, pbuffer, context))
        throw eglFailure("cannot make the offscreen context current");
}
