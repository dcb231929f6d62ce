#ifndef MOUNDRY_RENDER_QUATERNION_H
#define MOUNDRY_RENDER_QUATERNION_H

// A rotation as four floats, vector part (x, y, z) first and scalar w last.
// q stands for the turn v -> q v conj(q).
class Quaternion {
public:
    Quaternion();  // the identity (0, 0, 0, 1)
    Quaternion(float x, float y, float z, float w);

    // Scales all four components to unit length in place; zero becomes the
    // identity, which is the turn a zero quaternion's matrix stands for.
    Quaternion& normalize();
    Quaternion conjugate() const;
    // Hamilton product, this on the left: (a * b) turns by b first, then by a.
    Quaternion operator*(const Quaternion& b) const;
    // The rotation matrix of this quaternion, row-major (index 4 * row + column).
    void toMatrix(float m[16]) const;

    float x, y, z, w;
};

#endif
