#include "render/SavedMatrices.h"

#include "support/GlTestContext.h"

#include <FL/gl.h>

#include <gtest/gtest.h>

namespace {

struct Matrices {
    GLint mode;
    GLfloat projection[16];
    GLfloat modelview[16];
};

Matrices readMatrices() {
    Matrices read{};
    glGetIntegerv(GL_MATRIX_MODE, &read.mode);
    glGetFloatv(GL_PROJECTION_MATRIX, read.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, read.modelview);
    return read;
}

void expectSame(const Matrices& after, const Matrices& before) {
    EXPECT_EQ(after.mode, before.mode);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.projection[i], before.projection[i]) << "projection " << i;
        EXPECT_EQ(after.modelview[i], before.modelview[i]) << "modelview " << i;
    }
}

}  // namespace

// A camera set up inside it, in either mode it was found in, leaves GL's
// matrices and mode as they were, and the camera's matrices are the ones
// read inside.
TEST(SavedMatrices, PutsBackBothMatricesAndTheModeACameraChanged) {
    makeTestContextCurrent();
    for (const GLenum found : {GL_MODELVIEW, GL_PROJECTION}) {
        SCOPED_TRACE(found == GL_MODELVIEW ? "found in modelview" : "found in projection");
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(2, 3, 4);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(5, 6, 7);
        glMatrixMode(found);
        const Matrices before = readMatrices();

        GLfloat inside[16];
        {
            const SavedMatrices saved;
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glFrustum(-1, 1, -1, 1, 1, 10);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glRotatef(30, 0, 1, 0);
            glGetFloatv(GL_PROJECTION_MATRIX, inside);
        }
        EXPECT_FLOAT_EQ(inside[11], -1);  // the frustum's, not the scale's
        expectSame(readMatrices(), before);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}
