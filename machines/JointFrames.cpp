/*
 * While recording, stores a copy of the current modelview matrix at each mark, so later transforms
 * leave earlier frames unchanged.
 */
#include "machines/JointFrames.h"

#include <GL/gl.h>

void JointFrames::begin(const char* joint) {
    if (!recording) return;
    frames.clear();
    mark(joint);
}

void JointFrames::mark(const char* joint) {
    if (!recording) return;
    Frame frame;
    frame.joint = joint;
    glGetFloatv(GL_MODELVIEW_MATRIX, frame.modelview);
    frames.push_back(frame);
}
