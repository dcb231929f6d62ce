#ifndef MOUNDRY_RENDER_SAVEDMATRICES_H
#define MOUNDRY_RENDER_SAVEDMATRICES_H

#include <GL/gl.h>

// Both matrices and the matrix mode, kept while it lives and put back as it
// goes: what setting up a camera outside the draw pass, to read its matrices
// once, changes. The mode is read back rather than saved with the transform
// attributes, so that nothing else is pushed.
class SavedMatrices {
public:
    SavedMatrices() {
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
    }
    ~SavedMatrices() {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GLenum(mode));
    }
    SavedMatrices(const SavedMatrices&) = delete;
    SavedMatrices& operator=(const SavedMatrices&) = delete;

private:
    GLint mode = 0;
};

#endif
