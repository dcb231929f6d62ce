#include "render/Quaternion.h"

#include <cmath>

Quaternion::Quaternion() : x(0), y(0), z(0), w(1) {
}

Quaternion::Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {
}

Quaternion& Quaternion::normalize() {
    const float k = 1.0f / std::sqrt(x * x + y * y + z * z + w * w);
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
    const float s = n > 0 ? 2 / n : 0;  // a zero quaternion gives the identity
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
