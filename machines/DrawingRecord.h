#ifndef MOUNDRY_MACHINES_DRAWINGRECORD_H
#define MOUNDRY_MACHINES_DRAWINGRECORD_H

#include "machines/TransformChain.h"

#include <vector>

// What a machine's draw() does, recorded as it goes for the features that
// need more of a machine than its picture: the one channel from the draw
// code to them. The draw code marks two things, each kept only while its
// switch is on, and neither makes a GL call while its switch is off, as in
// every draw of the view no feature asks for:
//
// - its base and each pivot, with the modelview matrix it is about to draw
//   the next member with, so the joint frames are the very transforms of the
//   picture (the joint frame overlay switches them on for the machines it
//   shows);
// - each rigid part ("Boom", "Bucket", "Bed", ...) before its first
//   primitive: everything drawn from there up to the next part belongs to it
//   and moves with it. A part fixed to another one (a wheel to the chassis)
//   names that part as the body it rides with, so the two are measured as one
//   solid. The machines' geometry switches these on to read where the parts
//   stand (Frames) and, once a machine, their triangles through GL feedback
//   (Shapes).
//
// - its transform chain: the drawing makes its matrix pushes and pops and
//   its translate, rotate and scale calls through push(), pop(),
//   translate(), rotate() and scale() here, which make exactly the GL call
//   named and, while `recordChain` is on, keep the call in `chain` with the
//   parameters it is driven by; a name beside a push opens a level of the
//   chain (the chain panel, the 3D export).
//
// While `shownLevels` is 0 or more (a build shown level by level), every
// primitive drawn in a level from that index on, or before `shownFrom` (one
// level outlined), is clipped away: the levels are opened in drawing order
// and each draws its own primitives before its children's, so the first k
// levels draw just what they draw in the whole machine. It needs `recordChain`, and a reading of the parts always sees
// the whole machine; at -1, as in every other draw, it makes no GL call.
//
// A further kind of mark goes here as another list with its own switch.
class DrawingRecord {
public:
    enum PartReading {
        Off,     // the normal draw: no GL call
        Frames,  // keeps each part's modelview matrix
        Shapes,  // the same, and a pass-through token with the part's index
                 // in the feedback stream, where its primitives begin; while
                 // recordChain is on, also one with FeedbackReader::levelMark()
                 // wherever the open level changes
    };

    struct JointFrame {
        const char* joint;  // the parameter the frame turns or slides with
        float modelview[16];
    };

    struct PartFrame {
        const char* name;
        const char* body;      // the part it rides with, or null
        double modelview[16];  // column-major, as GL keeps it
        int level;             // its level in `chain` while recordChain is on, else -1
    };

    // Called by draw() at the machine's base, before any other joint:
    // forgets the joint frames of the last draw and marks the base.
    void base(const char* joint);
    // Called by draw() at a pivot, in the order of the chain.
    void joint(const char* joint);
    // Called by draw(): what follows belongs to the part `name`, in the
    // current modelview matrix, fixed to the last part named `body` when one
    // is given.
    void part(const char* name, const char* body = nullptr);

    // The matrix stack, through GL: glPushMatrix, opening the level `level`
    // when it is named; glPopMatrix.
    void push(const char* level = nullptr);
    void pop();
    // glTranslated, glRotatef and glScalef (the same in x, y and z), with the
    // parameters their values are made from, or none.
    void translate(double x, double y, double z, const char* driver = nullptr,
                   const char* alsoDriver = nullptr);
    void rotate(float angle, float x, float y, float z, const char* driver = nullptr);
    void scale(float factor);
    // The level open now carries the machine's tool: the end of its chain.
    void tool();

    bool recordJoints = false;
    std::vector<JointFrame> jointFrames;
    PartReading readParts = Off;
    std::vector<PartFrame> partFrames;  // the reader clears it before a draw
    bool recordChain = false;
    TransformChain chain;  // the last draw's, while recordChain is on
    int shownLevels = -1;
    int shownFrom = 0;  // and none before this one (one level outlined)

private:
    bool hidesLevels() const;

    void hide(bool hidden);

    std::vector<bool> hiddenPushes;  // for each push open, whether it hides
};

#endif
