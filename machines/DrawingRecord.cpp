#include "machines/DrawingRecord.h"

#include "render/FeedbackReader.h"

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
    part.level = recordChain ? chain.currentLevel() : -1;
    glGetDoublev(GL_MODELVIEW_MATRIX, part.modelview);
    if (readParts == Shapes) glPassThrough(float(partFrames.size()));
    partFrames.push_back(part);
}

namespace {

// The clip plane that hides the levels past the shown ones; no other drawing
// clips. Every point of the model has w = 1, which (0, 0, 0, -1) rejects.
constexpr GLenum HidingPlane = GL_CLIP_PLANE5;

}  // namespace

void DrawingRecord::push(const char* level) {
    glPushMatrix();
    if (!recordChain) return;
    chain.push(level);
    if (readParts == Shapes) glPassThrough(FeedbackReader::levelMark(chain.currentLevel()));
    if (!hidesLevels()) return;
    // A named push opens a level, shown or hidden; any other keeps its
    // level's.
    const bool outerHidden = !hiddenPushes.empty() && hiddenPushes.back();
    const int opened = chain.currentLevel();
    const bool hidden = level ? opened < shownFrom || opened >= shownLevels : outerHidden;
    hiddenPushes.push_back(hidden);
    if (hidden != outerHidden) hide(hidden);
}

void DrawingRecord::hide(bool hidden) {
    if (hidden) {
        const double none[] = {0, 0, 0, -1};
        glClipPlane(HidingPlane, none);
        glEnable(HidingPlane);
    } else {
        glDisable(HidingPlane);
    }
}

void DrawingRecord::pop() {
    glPopMatrix();
    if (!recordChain) return;
    chain.pop();
    if (readParts == Shapes) glPassThrough(FeedbackReader::levelMark(chain.currentLevel()));
    if (!hidesLevels() || hiddenPushes.empty()) return;
    const bool wasHidden = hiddenPushes.back();
    hiddenPushes.pop_back();
    const bool outerHidden = !hiddenPushes.empty() && hiddenPushes.back();
    if (wasHidden != outerHidden) hide(outerHidden);
}

void DrawingRecord::translate(double x, double y, double z, const char* driver,
                              const char* alsoDriver) {
    glTranslated(x, y, z);
    if (recordChain) chain.add(TransformChain::Translate, {x, y, z, 0}, driver, alsoDriver);
}

void DrawingRecord::rotate(float angle, float x, float y, float z, const char* driver) {
    glRotatef(angle, x, y, z);
    if (recordChain) chain.add(TransformChain::Rotate, {angle, x, y, z}, driver, nullptr);
}

void DrawingRecord::scale(float factor) {
    glScalef(factor, factor, factor);
    if (recordChain)
        chain.add(TransformChain::Scale, {factor, factor, factor, 0}, nullptr, nullptr);
}

void DrawingRecord::tool() {
    if (recordChain) chain.markTool();
}

bool DrawingRecord::hidesLevels() const {
    // A reading of the parts (the machines' geometry) always takes the whole
    // machine, whatever the view shows of it.
    return shownLevels >= 0 && readParts == Off;
}
