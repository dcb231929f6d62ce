// The framebuffer objects are OpenGL 3.0 calls, which libGL exports.
#define GL_GLEXT_PROTOTYPES

#include "picture/ViewPicture.h"

#include "host/SiteHost.h"
#include "picture/OffscreenContext.h"
#include "site/AtomicFile.h"

#include <FL/gl.h>
#include <GL/glext.h>
#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Reads the current read buffer's `width` x `height` pixels, top row first.
ViewPicture readPicture(int width, int height) {
    ViewPicture picture;
    picture.width = width;
    picture.height = height;
    // Widened before multiplying, as the product can pass an int: 40000 x 40000 x 3 is 4.8 billion
    // bytes.
    picture.rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    glFinish();
    // Rows are packed without padding, as the buffer is sized for. At GL's default alignment of 4,
    // a row of 5 pixels (15 bytes) would take 16, and the read would run past the buffer's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> bottomUp(picture.rgb.size());
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom, the picture from the top.
    const std::size_t row = std::size_t(width) * 3;
    // With a height of 3, rows 0, 1, 2 of the picture come from rows 2, 1, 0 of the read.
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.rgb[std::size_t(y) * row],
                    &bottomUp[std::size_t(height - 1 - y) * row], row);
    return picture;
}

// A framebuffer object of one size in the current context, bound for drawing
// and reading while it lives: 8-bit RGBA colour and a 24-bit depth buffer
// with 8 stencil bits, as the view's window has.
class PictureFramebuffer {
public:
    // Checks the size before it creates anything, so that first throw has nothing to give back. A
    // size of zero or less is refused along with one over the driver's limit.
    PictureFramebuffer(int width, int height) {
        GLint largest = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
        if (width < 1 || height < 1 || width > largest || height > largest)
            throw std::runtime_error("cannot draw a picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels: at most " +
                                     std::to_string(largest) + " a side");
        // Asked for while the context's own framebuffer is still bound: the draw and read buffers
        // belong to the bound framebuffer, so after the bind below the answer would be the new
        // object's.
        glGetIntegerv(GL_DRAW_BUFFER, &ownDrawBuffer);
        glGetIntegerv(GL_READ_BUFFER, &ownReadBuffer);
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // A constructor that throws never gets its destructor run, so the objects made so far
            // are released by hand.
            release();
            throw std::runtime_error("cannot draw a picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels: out of video memory");
        }
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    ~PictureFramebuffer() { release(); }
    // A copy would delete the same GL names a second time, so there is none.
    PictureFramebuffer(const PictureFramebuffer&) = delete;
    PictureFramebuffer& operator=(const PictureFramebuffer&) = delete;

private:
    // Gives the context's own buffers back (a window's back buffer, where
    // the view draws) and deletes the object.
    void release() {
        // The own framebuffer has to be bound first: a window's buffer such as GL_BACK is not a
        // valid draw or read buffer for a framebuffer object.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GLenum(ownDrawBuffer));
        glReadBuffer(GLenum(ownReadBuffer));
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &framebuffer);
    }

    GLint ownDrawBuffer = GL_BACK, ownReadBuffer = GL_BACK;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

}  // namespace

// Draws anew instead of reading what is on the screen, since a back buffer's contents are
// undefined once it has been swapped. The read comes right after the draw, before anything can
// swap it away.
ViewPicture ViewPicture::take(SiteHost& host, ViewLayers::Frame frame) {
    const int width = host.viewWidth(), height = host.viewHeight();
    host.makeViewCurrent();
    host.drawViewFrame(width, height, frame);
    glReadBuffer(GL_BACK);
    return readPicture(width, height);
}

ViewPicture ViewPicture::draw(SiteHost& host, int width, int height, ViewLayers::Frame frame) {
    if (!host.viewShown()) {
        OffscreenContext::shared().makeCurrent(width, height);
        host.drawViewFrame(width, height, frame);
        glReadBuffer(GL_BACK);
        return readPicture(width, height);
    }
    // The context must be current before the framebuffer is made, as its GL names belong to that
    // context. The picture is read before the framebuffer's destructor runs at the return, so the
    // pixels are still there.
    host.makeViewCurrent();
    PictureFramebuffer framebuffer(width, height);
    host.drawViewFrame(width, height, frame);
    return readPicture(width, height);
}

ViewPicture ViewPicture::fromPng(const std::string& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error(std::string("not a PNG picture: ") + image.message);
    // Set between the two read calls: the first has filled in the file's own format, and this asks
    // the second to convert whatever it was to 8-bit RGB. PNG_IMAGE_SIZE below depends on it too.
    image.format = PNG_FORMAT_RGB;
    ViewPicture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error(std::string("not a PNG picture: ") + image.message);
    }
    return picture;
}

// Encodes in two calls: the first, given no buffer, only reports the size needed, and the second
// writes into a string of that size.
std::string ViewPicture::png() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // A view is mostly flat colour: fast compression still makes it small.
    image.flags = PNG_IMAGE_FLAG_FAST;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot make the PNG: ") + image.message);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot make the PNG: ") + image.message);
    // The second call sets size to the bytes it wrote, so the string is cut to the PNG itself.
    out.resize(size);
    return out;
}

// The PNG is whole in memory before the path is touched, so a failed encoding never reaches the
// file.
void ViewPicture::save(const std::string& path) const {
    writeFileAtomically(path, png());
}
