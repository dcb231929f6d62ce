/*
 * Snapshots the modelview matrix under a part's name.
 */
#include "machines/PartFrames.h"

#include <GL/gl.h>

void PartFrames::mark(const char* name, const char* body) {
    if (reading == Off) return;
    Part part;
    part.name = name;
    part.body = body;
    glGetDoublev(GL_MODELVIEW_MATRIX, part.modelview);
    // Before the push, size() is this part's index.
    if (reading == Shapes) glPassThrough(float(parts.size()));
    parts.push_back(part);
}
