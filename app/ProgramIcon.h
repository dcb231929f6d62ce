#ifndef MOUNDRY_APP_PROGRAMICON_H
#define MOUNDRY_APP_PROGRAMICON_H

// The program's 64 x 64 icon (data/icons/), built into the program as its
// pixels: 8-bit RGB, rows from the top down, decoded from its PNG file when
// the program is built (cmake/IconPixels.cpp).
extern const int ProgramIconWidth;
extern const int ProgramIconHeight;
extern const unsigned char ProgramIconRgb[];

#endif
