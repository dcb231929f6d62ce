#ifndef MOUNDRY_APP_PROGRAMICON_H
#define MOUNDRY_APP_PROGRAMICON_H

#include <cstddef>

// The program's 64 x 64 icon (data/icons/), built into the program as the
// bytes of its PNG file.
extern const unsigned char ProgramIconPng[];
extern const std::size_t ProgramIconPngSize;

#endif
