#ifndef MOUNDRY_HOST_VIEWLAYERS_H
#define MOUNDRY_HOST_VIEWLAYERS_H

#include <functional>
#include <vector>

// What features draw over the site once the machines are drawn: overlays in
// the world, panels and the bottom's bands. The view's draw pass draws each
// active layer in rank order; a layer that is not active is not called at
// all, so with nothing shown the pass is exactly the site's own.
class ViewLayers {
public:
    enum Rank {
        World = 0,    // in the world, the camera's modelview current
        Panels = 10,  // flat panels over the view, in the view's own pixels
        Bottom = 20,  // the bands of the bottom layout, over the panels
    };
    // What a frame of the view is drawn for: the screen; a picture of the
    // view as shown (F12, --screenshot); a frame of a recording, which shows
    // the site moving and none of the controls drawn over it.
    enum Frame { Screen, Picture, Recording };
    using Draw = std::function<void(int width, int height)>;

    // `draw` receives the view's size in pixels and puts back every GL state
    // it changes. A layer not `inPictures` (the program talking to the user
    // about the work, not part of what the view shows) is left out of
    // pictures of the view. Recordings keep only the layers in the world:
    // the panels and the bottom's bands are controls, drawn for the user at
    // work and frozen in a recording.
    // A layer with `prepare` has work to do before a frame that shows it,
    // outside the draw pass (what it shows worked out anew where the site
    // changed, a library loaded); its draw then only draws.
    void add(int rank, std::function<bool()> active, Draw draw, bool inPictures = true,
             std::function<void()> prepare = nullptr);

    // Before the draw pass of a frame: prepares the active layers the frame
    // keeps, in rank order. A layer that prepare() hides is then not drawn.
    void prepare(Frame frame) const;
    // Draws the active layers over a view of this size, in rank order (in
    // the order added within a rank), those the frame keeps.
    void draw(int width, int height, Frame frame) const;

private:
    struct Layer {
        int rank;
        std::function<bool()> active;
        Draw draw;
        bool inPictures;
        std::function<void()> prepare;

        bool keptIn(Frame frame) const;
    };
    std::vector<Layer> layers;  // by rank, then in the order added
};

#endif
