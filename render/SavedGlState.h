#ifndef MOUNDRY_RENDER_SAVEDGLSTATE_H
#define MOUNDRY_RENDER_SAVEDGLSTATE_H

#include <GL/gl.h>

// Every GL attribute and both matrices, kept while it lives and put back as
// it goes: what a reading of a drawing (through feedback, or of the matrices
// alone) changes, so that GL is afterwards as it was found.
class SavedGlState {
public:
    SavedGlState() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~SavedGlState() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;
};

#endif
