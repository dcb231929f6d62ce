/*
 * Draws the view in its own GL context and copies the frame out as RGB, three bytes a pixel with
 * no gap between rows.
 */
#include "support/DrawnPicture.h"

#include "app/SiteDisplay.h"

#include <FL/gl.h>

ViewPicture drawnPicture(SiteDisplay& view) {
    view.make_current();
    view.draw();
    glFinish();
    ViewPicture picture;
    picture.width = view.w();
    picture.height = view.h();
    picture.rgb.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);
    // Nothing here swaps the buffers after draw(), so the frame is read from the back one.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // One row at a time, the top row first.
    for (int y = 0; y < picture.height; ++y)
        glReadPixels(0, picture.height - 1 - y, picture.width, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     &picture.rgb[std::size_t(y) * std::size_t(picture.width) * 3]);
    return picture;
}
