#ifndef MOUNDRY_APP_PLANCOMMAND_H
#define MOUNDRY_APP_PLANCOMMAND_H

#include <cstdio>
#include <string>

struct Paper;

// moundry --plan OUT FILE: reads the site file and writes its plan drawing to
// OUT, as DXF, SVG or PDF by OUT's extension, the sheets on `paper` when one
// is given (null: the site's own). Returns 0, or 1 after a message on `err`
// naming the file that could not be read or written (nothing is left at OUT
// then). Shows no window and needs no display.
int writePlanDrawing(const std::string& program, const std::string& out,
                     const std::string& siteFile, const Paper* paper, std::FILE* err);

#endif
