#ifndef MOUNDRY_MACHINES_TRANSFORMCHAIN_H
#define MOUNDRY_MACHINES_TRANSFORMCHAIN_H

#include <array>
#include <string>
#include <vector>

// How a machine is built from its transforms, taken from its own draw() as
// it runs (DrawingRecord records it while its switch is on):
//
// - the levels: each named matrix push of the drawing opens one (the machine
//   itself, then "house", "boom", "arm", "bucket", ...), inside the level
//   whose push was open around it; a push without a name stays in its level;
// - in each level, the transform calls as the drawing makes them
//   (`translate 0 2.1 0`, `rotate 45 about z`, `scale 4`), with the
//   parameters their values come from.
//
// The matrices are worked out here, in double and by the formulas GL gives
// for its translate, rotate and scale, from the world at the machine's first
// push: the drawing starts in the world's frame, so they are the model part
// of GL's modelview, with no read of GL.
class TransformChain {
public:
    // Column-major, as GL keeps a matrix: entry (row r, column c) is [c * 4 + r].
    using Matrix = std::array<double, 16>;

    enum Kind { Translate, Rotate, Scale };

    struct Step {
        int level;  // index in `levels`
        Kind kind;
        double value[4];  // translate and scale: x, y, z; rotate: degrees, then the axis
        // The parameters (by name, as the machine's sliders are labelled) the
        // values are made from, or null: at most two ("X" and "Z").
        const char* drivers[2];
        Matrix local;  // the call's own matrix
        Matrix world;  // the world to the frame after the call

        // The call as the drawing writes it: "translate 70 0 10",
        // "rotate -100 about z", "scale 4"; an axis other than x, y or z as
        // "about (0.6, 0.8, 0)".
        std::string text() const;
    };

    struct Level {
        std::string name;
        int parent;  // index in `levels`, or -1 for the machine's own level
        int depth;   // 0 for the machine's own level
        // The level's frame is where its last step leaves it, the frame its
        // parts are drawn in.
        Matrix local;  // the parent's frame to this one: the product of its steps
        Matrix world;  // the world to this level's frame
        bool tool;     // the machine marked its tool in this level
    };

    std::vector<Level> levels;  // in the order the drawing opens them
    std::vector<Step> steps;    // in the order the drawing makes them

    // The level that carries the tool, or the last level opened when the
    // machine marks none; null for a machine without levels.
    const Level* toolLevel() const;
    // Its frame's origin in the world: the end of the drawn chain.
    bool chainEnd(double (&point)[3]) const;
    // "Excavator/boom/arm": the level's name under its parents'.
    std::string path(int level) const;

    // What DrawingRecord calls as the drawing runs. The first push of a draw
    // starts the chain afresh.
    void push(const char* level);
    void pop();
    void add(Kind kind, const double (&value)[4], const char* driver, const char* alsoDriver);
    void markTool();
    // The level open now, or -1 outside the machine's levels.
    int currentLevel() const;

    static Matrix identity();
    static Matrix product(const Matrix& a, const Matrix& b);

private:
    struct Frame {
        Matrix world, local;
        int level;
    };
    std::vector<Frame> stack;
};

#endif
