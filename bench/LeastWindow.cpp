// The least FLTK GL program that shows what Moundry's first frame shows: a
// window of the same size with a double-buffered GL view at the same place,
// cleared to the same dark blue sky, and one label drawn by the toolkit.
// bench/startup.sh starts it alternately with the program, as the reference
// its start-up time and memory are measured against.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

namespace {

// The GL view: only the clear, in the site view's mode and colour.
class SkyView : public Fl_Gl_Window {
public:
    SkyView(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {
        mode(FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH | FL_STENCIL);
    }

    void draw() override {
        glClearColor(0.0f, 0.0f, 0.3f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The program's window: 800 x 600 at (50, 50), the view 5 px in from
    // the left, top and bottom, the 170 px panel on the right.
    Fl_Double_Window window(50, 50, 800, 600, "Least window");
    SkyView view(5, 5, 625, 590);
    Fl_Box label(635, 5, 160, 20, "select machine");
    window.end();
    window.show(argc, argv);
    return Fl::run();
}
