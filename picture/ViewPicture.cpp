#include "picture/ViewPicture.h"

#include "host/SiteHost.h"
#include "site/AtomicFile.h"

#include <FL/gl.h>
#include <png.h>

#include <cstring>
#include <stdexcept>

ViewPicture ViewPicture::take(SiteHost& host) {
    ViewPicture picture;
    picture.width = host.viewWidth();
    picture.height = host.viewHeight();
    picture.rgb.resize(std::size_t(picture.width) * std::size_t(picture.height) * 3);

    // The notice is the program talking to the user, not part of the site.
    host.drawViewForPicture();
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> bottomUp(picture.rgb.size());
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom, the picture from the top.
    const std::size_t row = std::size_t(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&picture.rgb[std::size_t(y) * row],
                    &bottomUp[std::size_t(picture.height - 1 - y) * row], row);
    return picture;
}

ViewPicture ViewPicture::fromPng(const std::string& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error(std::string("not a PNG picture: ") + image.message);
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
    out.resize(size);
    return out;
}

void ViewPicture::save(const std::string& path) const {
    writeFileAtomically(path, png());
}
