#ifndef MOUNDRY_PICTURE_OFFSCREENCONTEXT_H
#define MOUNDRY_PICTURE_OFFSCREENCONTEXT_H

// An OpenGL context that needs no display: Mesa's EGL on its surfaceless
// platform, a compatibility context drawing into a pbuffer. The program's GL
// calls reach it through the same libGL as a window's context, so the same
// drawing code serves both; and a pbuffer is drawn as a window is (GL's
// framebuffer objects are rasterised the other way up, which moves a few
// pixels where faces meet), so a picture drawn here equals the window's.
class OffscreenContext {
public:
    // The process's one offscreen context, made on first use and kept (a
    // recording draws many frames). Throws std::runtime_error saying why
    // when EGL cannot give one; a later call tries again.
    static OffscreenContext& shared();

    // Makes the context current in this thread, drawing into a pbuffer of
    // `width` x `height` (made anew when the size changes); throws
    // std::runtime_error when it cannot. No window's context may be current.
    void makeCurrent(int width, int height);

    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    OffscreenContext();

    void* display;
    void* config;
    void* context;
    void* pbuffer;
    int pbufferWidth = 0, pbufferHeight = 0;
};

#endif
