#ifndef MOUNDRY_CLEARANCE_HEADLESSGL_H
#define MOUNDRY_CLEARANCE_HEADLESSGL_H

// An OpenGL context of its own, with no window and no display: Mesa's
// surfaceless EGL platform, drawing in software when there is no GPU.
// Lives on the thread that made it; the context is current from the
// constructor on.
class HeadlessGl {
public:
    // Throws std::runtime_error when no such context can be made.
    HeadlessGl();
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    // With a surface (a 1 x 1 pixel buffer), GL takes primitives, as the
    // shapes' feedback needs. Without one it refuses every primitive at once
    // but keeps its matrices, which is all reading the parts' places needs,
    // and far quicker.
    void useSurface(bool surface);

private:
    void* display;
    void* context;
    void* surface;
};

#endif
