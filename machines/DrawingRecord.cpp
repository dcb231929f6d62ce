#include "machines/DrawingRecord.h"

#include <GL/gl.h>

void DrawingRecord::base(const char* name) {
    if (!recordJoints) return;
    jointFrames.clear();
    joint(name);
}

void DrawingRecord::joint(const char* name) {
    if (!recordJoints) return;
    JointFrame frame;
    frame.joint = name;
    glGetFloatv(GL_MODELVIEW_MATRIX, frame.modelview);
    jointFrames.push_back(frame);
}

void DrawingRecord::part(const char* name, const char* body) {
    if (readParts == Off) return;
    PartFrame part;
    part.name = name;
    part.body = body;
    glGetDoublev(GL_MODELVIEW_MATRIX, part.modelview);
    if (readParts == Shapes) glPassThrough(float(partFrames.size()));
    partFrames.push_back(part);
}
