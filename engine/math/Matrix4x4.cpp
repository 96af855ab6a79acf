/*
 * Implements element access, matrix products, inverses and the building of translation, rotation
 * and scale matrices. Products, transposes, determinants and inverses copy the elements into a glm
 * matrix and copy any matrix result back. Those copies use the checked operator(), which leads
 * through operator[] to the table of member pointers. MultiplyPoint3x4 and MultiplyVector read the
 * fields directly instead.
 */
#include "engine/math/Matrix4x4.h"

#include <stdexcept>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/FloatText.h"

namespace engine {

namespace {

glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 g;
    for (int c = 0; c < 4; ++c) {
        // glm indexes by column first, our operator() by row first; using the same order on both
        // sides would transpose the matrix.
        for (int r = 0; r < 4; ++r) g[c][r] = m(r, c);
    }
    return g;
}

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 m;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) m(r, c) = g[c][r];
    }
    return m;
}

}  // namespace

// The fields in column-major order: element (r, c) is kFields[c * 4 + r].
// Member pointers rather than pointer arithmetic over the fields, which the
// language does not allow across separate members.
static constexpr float Matrix4x4::*kFields[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

float Matrix4x4::operator[](int index) const {
    if (index < 0 || index >= 16) throw std::out_of_range("Matrix4x4 index out of range");
    return this->*kFields[index];
}

float& Matrix4x4::operator[](int index) {
    if (index < 0 || index >= 16) throw std::out_of_range("Matrix4x4 index out of range");
    return this->*kFields[index];
}

float Matrix4x4::operator()(int row, int column) const {
    // Row and column are checked separately because a bad pair can still form a valid index: (5,
    // 0) would give 5, the element m11.
    if (row < 0 || row >= 4 || column < 0 || column >= 4) throw std::out_of_range("Matrix4x4 position out of range");
    // Row 1, column 3 gives 3 * 4 + 1 = 13, which is m13.
    return (*this)[column * 4 + row];
}

float& Matrix4x4::operator()(int row, int column) {
    if (row < 0 || row >= 4 || column < 0 || column >= 4) throw std::out_of_range("Matrix4x4 position out of range");
    return (*this)[column * 4 + row];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    // A bad index throws on the first element, before anything has been written.
    for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    // Only a determinant of exactly zero counts as singular; a nearly singular matrix is still
    // inverted and can give very large elements.
    if (glm::determinant(g) == 0.0f) return zero;
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }
float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i) {
        // Compares floats exactly, so a product that is == identity within tolerance can still
        // fail here.
        if ((*this)[i] != identity[i]) return false;
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector4 v = *this * Vector4(point.x, point.y, point.z, 1.0f);
    // A perspective matrix can give w other than 1; (2, 4, 6, 2) becomes the point (1, 2, 3).
    const float inverseW = 1.0f / v.w;
    return {v.x * inverseW, v.y * inverseW, v.z * inverseW};
}

// Ignores row 3, so it agrees with MultiplyPoint only when that row is (0, 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    return {m00 * point.x + m01 * point.y + m02 * point.z + m03,
            m10 * point.x + m11 * point.y + m12 * point.z + m13,
            m20 * point.x + m21 * point.y + m22 * point.z + m23};
}

// Leaves out column 3, since a direction has no position to move. Scale still applies, so the
// length can change.
Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    return {m00 * vector.x + m01 * vector.y + m02 * vector.z,
            m10 * vector.x + m11 * vector.y + m12 * vector.z,
            m20 * vector.x + m21 * vector.y + m22 * vector.z};
}

void Matrix4x4::SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    *this = TRS(position, rotation, scale);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The rightmost factor acts first. With scale 2, no rotation and position (1, 0, 0), the point
    // (1, 0, 0) goes to 2 and then 3; the reverse order would give 4.
    return Translate(position) * Rotate(rotation) * Scale(scale);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& vector) {
    Matrix4x4 m = identity;
    m.m03 = vector.x;
    m.m13 = vector.y;
    m.m23 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // glm's constructor takes w first. The quaternion is not normalised here, and the conversion
    // gives a pure rotation only for unit length.
    return FromGlm(glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z)));
}

Matrix4x4 Matrix4x4::Scale(const Vector3& vector) {
    Matrix4x4 m = identity;
    m.m00 = vector.x;
    m.m11 = vector.y;
    m.m22 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m) { return m.inverse(); }
Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) { return m.transpose(); }

std::string Matrix4x4::ToString() const {
    std::string text;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            text += FloatText::Format((*this)(r, c), "F5");
            // Each row ends with a newline, the last one included.
            text += c < 3 ? "\t" : "\n";
        }
    }
    return text;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    const glm::vec4 r = ToGlm(m) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c) {
        // The columns are compared approximately, so a == b and b == c do not prove a == c.
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    }
    return true;
}

bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
