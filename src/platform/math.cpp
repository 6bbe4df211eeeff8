/*
 * Builds, multiplies, applies and inverts the affine matrices that place things in space, and
 * unpacks hex colours. Matrices act on column vectors, so in a product the right-hand one is
 * applied first. Code that indexes the array directly relies on the same column-by-column layout
 * as the element helper.
 */
#include "platform/math.h"

namespace platform {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Element (row, col) of a column-major matrix.
inline float& At(Mat4& a, int row, int col) {
    return a.m[col * 4 + row];
}
inline float At(const Mat4& a, int row, int col) {
    return a.m[col * 4 + row];
}

}  // namespace

Color Color::FromHex(unsigned rgb, float alpha) {
    // Red sits in the highest byte: 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0.
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
            float(rgb & 0xff) / 255.0f, alpha};
}

Mat4 Mat4::TRS(const Vec3& t, const Vec3& eulerDeg, const Vec3& s) {
    const float cx = std::cos(eulerDeg.x * kDegToRad), sx = std::sin(eulerDeg.x * kDegToRad);
    const float cy = std::cos(eulerDeg.y * kDegToRad), sy = std::sin(eulerDeg.y * kDegToRad);
    const float cz = std::cos(eulerDeg.z * kDegToRad), sz = std::sin(eulerDeg.z * kDegToRad);
    // R = Ry * Rx * Rz, written out so building a node's matrix costs no multiplications of
    // whole matrices.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 out;
    // Each row of this list is one matrix column. A scale component multiplies a whole column, so
    // scaling happens along the node's own axes before it is turned.
    out.m = {r00 * s.x, r10 * s.x, r20 * s.x, 0,  //
             r01 * s.y, r11 * s.y, r21 * s.y, 0,  //
             r02 * s.z, r12 * s.z, r22 * s.z, 0,  //
             t.x,       t.y,       t.z,       1};
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(*this, row, k) * At(o, k, col);
            At(out, row, col) = sum;
        }
    }
    return out;
}

Vec3 Mat4::TransformPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformVector(const Vec3& v) const {
    // The translation column is left out, so a direction or offset is turned and scaled but not
    // moved.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Affine: invert the 3x3 part by its cofactors, then carry the translation through it.
    const float a = At(*this, 0, 0), b = At(*this, 0, 1), c = At(*this, 0, 2);
    const float d = At(*this, 1, 0), e = At(*this, 1, 1), f = At(*this, 1, 2);
    const float g = At(*this, 2, 0), h = At(*this, 2, 1), i = At(*this, 2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    // Expands along the first row, reusing three cofactors that the inverse needs as well.
    const float det = a * A + b * B + c * C;
    // A degenerate matrix (a scale of 0) has no inverse; identity keeps callers finite.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float k = 1.0f / det;
    Mat4 out;
    // Cofactors go in transposed: B belongs to row 0, column 1 of the source but lands in row 1,
    // column 0.
    At(out, 0, 0) = A * k;
    At(out, 0, 1) = -(b * i - c * h) * k;
    At(out, 0, 2) = (b * f - c * e) * k;
    At(out, 1, 0) = B * k;
    At(out, 1, 1) = (a * i - c * g) * k;
    At(out, 1, 2) = -(a * f - c * d) * k;
    At(out, 2, 0) = C * k;
    At(out, 2, 1) = -(a * h - b * g) * k;
    At(out, 2, 2) = (a * e - b * d) * k;
    const Vec3 t = Translation();
    for (int row = 0; row < 3; ++row) {
        // Needs the finished 3x3 part above. With scale 2 and translation 6 on x, the inverse has
        // scale 0.5 and translation -(0.5 * 6) = -3.
        At(out, row, 3) = -(At(out, row, 0) * t.x + At(out, row, 1) * t.y + At(out, row, 2) * t.z);
    }
    return out;
}

}  // namespace platform
