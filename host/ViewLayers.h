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
        Panels = 10,  // flat panels over the view (the help)
        Bottom = 20,  // the bands of the bottom layout (the notice)
    };
    using Draw = std::function<void(int width, int height)>;

    // `draw` receives the view's size in pixels and puts back every GL state
    // it changes. A layer not `inPictures` (the program talking to the user,
    // like the notice) is left out of pictures of the view.
    void add(int rank, std::function<bool()> active, Draw draw, bool inPictures = true);

    // Draws the active layers over a view of this size, in rank order (in
    // the order added within a rank); for a picture, only those in pictures.
    void draw(int width, int height, bool forPicture) const;

private:
    struct Layer {
        int rank;
        std::function<bool()> active;
        Draw draw;
        bool inPictures;
    };
    std::vector<Layer> layers;  // by rank, then in the order added
};

#endif
