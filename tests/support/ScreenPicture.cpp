/*
 * Draws what the toolkit has pending, waits for the X server to carry it out, then copies the
 * window's pixels into a picture of three bytes each, top row first.
 */
#include "support/ScreenPicture.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

ViewPicture screenPicture(Fl_Window* window) {
    Fl::flush();
    // Flushing only sends the drawing requests; this waits until the server has processed them.
    XSync(fl_display, False);
    ViewPicture picture;
    picture.width = window->w();
    picture.height = window->h();
    XImage* image = XGetImage(fl_display, fl_xid(window), 0, 0, unsigned(picture.width),
                              unsigned(picture.height), AllPlanes, ZPixmap);
    // The size is already set here, but `rgb` stays empty.
    if (!image) return picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts fit a layout of eight bits a channel with red highest: 0x336699 gives 51,
            // 102, 153.
            picture.rgb.push_back((unsigned char)((pixel & image->red_mask) >> 16));
            picture.rgb.push_back((unsigned char)((pixel & image->green_mask) >> 8));
            picture.rgb.push_back((unsigned char)(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}
