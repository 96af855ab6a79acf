#pragma once
// engine::Matrix4x4 — a 4x4 transformation matrix of floats, stored by columns.
//
// Field mRC is row R, column C. Matrices act on column vectors (M * v), so
// in A * B the transform B applies first, and TRS(t, r, s) scales, then
// rotates, then translates. Comparison (== and !=) compares the columns as
// Vector4s, approximately.

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Matrix4x4 {
public:
    float m00 = 0.0f;  // row 0, column 0
    float m10 = 0.0f;  // row 1, column 0
    float m20 = 0.0f;  // row 2, column 0
    float m30 = 0.0f;  // row 3, column 0
    float m01 = 0.0f;  // row 0, column 1
    float m11 = 0.0f;  // row 1, column 1
    float m21 = 0.0f;  // row 2, column 1
    float m31 = 0.0f;  // row 3, column 1
    float m02 = 0.0f;  // row 0, column 2
    float m12 = 0.0f;  // row 1, column 2
    float m22 = 0.0f;  // row 2, column 2
    float m32 = 0.0f;  // row 3, column 2
    float m03 = 0.0f;  // row 0, column 3 (translation x)
    float m13 = 0.0f;  // row 1, column 3 (translation y)
    float m23 = 0.0f;  // row 2, column 3 (translation z)
    float m33 = 0.0f;  // row 3, column 3

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                        const Vector4& column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w),
          m01(column1.x), m11(column1.y), m21(column1.z), m31(column1.w),
          m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

    // Element at (row, column), both 0..3; other positions throw std::out_of_range.
    float operator()(int row, int column) const;
    float& operator()(int row, int column);
    // Element by column-major index 0..15; other indices throw std::out_of_range.
    float operator[](int index) const;
    float& operator[](int index);

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    // The inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;  // exactly the identity

    // The point transformed, with the projective divide by w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // The point transformed by the affine part only (fast, no divide).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // The direction transformed by the 3x3 part (no translation).
    Vector3 MultiplyVector(const Vector3& vector) const;

    void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Translation, rotation and scale in one matrix: scale first, then rotation, then translation.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& vector);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& vector);
    static Matrix4x4 Inverse(const Matrix4x4& m);
    static Matrix4x4 Transpose(const Matrix4x4& m);

    // Four rows of "m0\tm1\tm2\tm3" with five decimals.
    std::string ToString() const;
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
bool operator!=(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
