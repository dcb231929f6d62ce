#include "render/Quaternion.h"

#include <cmath>
#include <limits>

Quaternion::Quaternion() : x(0), y(0), z(0), w(1) {
}

Quaternion::Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {
}

namespace {

// Whether the squared norm, in floats, is one that can be divided by: a
// normal float. Components too small or too large for that are taken in
// doubles, where every float's square is normal.
bool normalNorm(float n) {
    return n >= std::numeric_limits<float>::min() && n <= std::numeric_limits<float>::max();
}

// The quaternion scaled to unit length in doubles, or the identity for zero.
Quaternion unitInDoubles(const Quaternion& q) {
    const double n = double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w;
    if (!(n > 0)) return Quaternion();
    const double k = 1 / std::sqrt(n);
    return Quaternion(float(q.x * k), float(q.y * k), float(q.z * k), float(q.w * k));
}

}  // namespace

Quaternion& Quaternion::normalize() {
    const float n = x * x + y * y + z * z + w * w;
    if (!normalNorm(n)) return *this = unitInDoubles(*this);
    const float k = 1.0f / std::sqrt(n);
    x *= k;
    y *= k;
    z *= k;
    w *= k;
    return *this;
}

Quaternion Quaternion::conjugate() const {
    return Quaternion(-x, -y, -z, w);
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
    const Quaternion& a = *this;
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

void Quaternion::toMatrix(float m[16]) const {
    const float n = x * x + y * y + z * z + w * w;
    // A zero quaternion gives the identity; one whose norm no float division
    // takes (1e-20 squares to below the normal floats, and 2 / n overflows)
    // gives the turn of its unit version, so the matrix is always finite.
    const bool zero = x == 0 && y == 0 && z == 0 && w == 0;
    if (!zero && !normalNorm(n)) return unitInDoubles(*this).toMatrix(m);
    const float s = n > 0 ? 2 / n : 0;
    const float xs = x * s, ys = y * s, zs = z * s;
    m[0] = 1 - (y * ys + z * zs);
    m[1] = x * ys - w * zs;
    m[2] = x * zs + w * ys;
    m[3] = 0;
    m[4] = x * ys + w * zs;
    m[5] = 1 - (x * xs + z * zs);
    m[6] = y * zs - w * xs;
    m[7] = 0;
    m[8] = x * zs - w * ys;
    m[9] = y * zs + w * xs;
    m[10] = 1 - (x * xs + y * ys);
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}
