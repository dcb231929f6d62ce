// Writes the program's icon as a C++ source of its pixels, so the window's
// start shows it without decoding a PNG file (and without the PNG library's
// code and buffers at start).
// Usage: moundry_icon_pixels ICON.png OUT.cpp
// The pixels are those ViewPicture::fromPng gives: 8-bit RGB, rows from the
// top down, the icon's transparent parts over black.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ICON.png OUT.cpp\n", argv[0]);
        return 2;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], image.message);
        png_image_free(&image);
        return 1;
    }
    FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "#include \"app/ProgramIcon.h\"\n");
    std::fprintf(out, "const int ProgramIconWidth = %u;\n", image.width);
    std::fprintf(out, "const int ProgramIconHeight = %u;\n", image.height);
    std::fprintf(out, "const unsigned char ProgramIconRgb[] = {");
    for (std::size_t i = 0; i < rgb.size(); ++i)
        std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", rgb[i]);
    std::fprintf(out, "\n};\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
