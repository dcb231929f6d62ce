#ifndef MOUNDRY_PICTURE_VIEWPICTURE_H
#define MOUNDRY_PICTURE_VIEWPICTURE_H

#include "host/ViewLayers.h"

#include <string>
#include <vector>

class SiteHost;

// A picture in 8-bit RGB, rows from the top down.
class ViewPicture {
public:
    // Draws the site view's frame once more into its back buffer, as the
    // view shows it but without the notice over it (and for a recording's
    // frame without any control over it), and reads it back. The view must
    // be shown; the screen keeps showing its last frame.
    static ViewPicture take(SiteHost& host, ViewLayers::Frame frame = ViewLayers::Picture);
    // Draws the site view's frame at `width` x `height` (not scaled: the
    // cameras take that aspect) and reads it back, without the notice. A
    // shown view draws in its own GL context into a framebuffer object of
    // that size, and the screen keeps its last frame. A view never shown
    // draws in the OffscreenContext, so a process with no display, or none
    // wanted, can draw the site; there it is the picture the window would
    // show at that size. Throws std::runtime_error saying why when no
    // context or buffer of that size can be had.
    static ViewPicture draw(SiteHost& host, int width, int height,
                            ViewLayers::Frame frame = ViewLayers::Picture);
    // The picture a PNG file holds; throws std::runtime_error when the bytes
    // are not a PNG.
    static ViewPicture fromPng(const std::string& bytes);

    // The picture as the bytes of a PNG file.
    std::string png() const;
    // Writes the picture as a PNG file in one step (see writeFileAtomically);
    // throws std::runtime_error saying why and leaves an old file whole.
    void save(const std::string& path) const;

    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

#endif
