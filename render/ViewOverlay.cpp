#include "render/ViewOverlay.h"

#include <FL/gl.h>

#include <cstring>

void drawOverView(int width, int height, const std::function<void()>& draw) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);

    draw();

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

void chooseOverlayFont(int font, int size) {
    gl_font(font, size);
    while (glGetError() != GL_NO_ERROR) {
    }
}

float drawWords(const char* text, float x, float y) {
    const float space = float(gl_width("n") / 2);
    float at = x;
    while (*text) {
        const char* end = std::strchr(text, ' ');
        const int length = end ? int(end - text) : int(std::strlen(text));
        if (length > 0) {
            gl_draw(text, length, at, y);
            GLfloat raster[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            at = raster[0];
        }
        if (!end) break;
        at += space;
        text = end + 1;
    }
    return at;
}
