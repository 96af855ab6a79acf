/*
 * Checks 4x4 transforms: composition, element layout, inverse and the three ways of applying a
 * matrix. Matrices act on column vectors, so in a product the right-hand factor is applied first,
 * and translation sits in the last column. The composition test compares each matrix result with
 * the same transform done by hand on quaternions and vectors.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Matrix4x4.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString("G");
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString("G");
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString("G");
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 t(1, -2, 3);
    const Quaternion r = Quaternion::Euler(20, 70, -30);
    const Vector3 s(2, 0.5f, 3);
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    const Vector3 points[] = {Vector3::zero, Vector3(1, 2, 3), Vector3(-4, 0.5f, 2)};
    for (const Vector3& p : points) {
        // MultiplyPoint and MultiplyPoint3x4 agree here because the bottom row is (0, 0, 0, 1).
        // MultiplyVector leaves the translation out, as suits a direction.
        ExpectNear(m.MultiplyPoint(p), t + r * Vector3::Scale(s, p));
        ExpectNear(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p));
        ExpectNear(m.MultiplyVector(p), r * Vector3::Scale(s, p));
        ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
    }
    EXPECT_TRUE(m * m.inverse() == Matrix4x4::identity);
    EXPECT_TRUE(Matrix4x4::Rotate(r) * Matrix4x4::Translate(t) != Matrix4x4::Translate(t) * Matrix4x4::Rotate(r));
    // Scale first, then translate: (2, 0.5, 3) + (1, -2, 3) = (3, -1.5, 6).
    ExpectNear((Matrix4x4::Translate(t) * Matrix4x4::Scale(s)).MultiplyPoint(Vector3::one), Vector3(3, -1.5f, 6));
}

TEST(Matrix4x4, ElementLayoutRowsAndColumns) {
    const Matrix4x4 m = Matrix4x4::Translate(Vector3(7, 8, 9));
    EXPECT_EQ(m.m03, 7.0f);
    EXPECT_EQ(m.m13, 8.0f);
    EXPECT_EQ(m.m23, 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    // Index = column * 4 + row, so 12 is row 0 of column 3, the same element as m03.
    EXPECT_EQ(m[12], 7.0f);  // column-major index
    EXPECT_TRUE(m.GetColumn(3).Equals(Vector4(7, 8, 9, 1)));
    EXPECT_TRUE(m.GetRow(0).Equals(Vector4(1, 0, 0, 7)));
    EXPECT_TRUE(m.transpose().GetRow(3).Equals(Vector4(7, 8, 9, 1)));
    Matrix4x4 n = Matrix4x4::identity;
    EXPECT_TRUE(n.isIdentity());
    n.SetRow(1, Vector4(1, 2, 3, 4));
    EXPECT_EQ(n.m10, 1.0f);
    EXPECT_EQ(n.m13, 4.0f);
    EXPECT_FALSE(n.isIdentity());
    EXPECT_THROW(n(4, 0), std::out_of_range);
    EXPECT_THROW(n[16], std::out_of_range);
    // Row 1 was replaced by (1, 2, 3, 4), which sums to 10; the other rows are still those of the
    // identity.
    EXPECT_TRUE((n * Vector4(1, 1, 1, 1)).Equals(Vector4(1, 10, 1, 1)));
}

TEST(Matrix4x4, DeterminantInverseOfSingularAndProjectiveDivide) {
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
    // A pure rotation keeps volumes, so its determinant is 1.
    EXPECT_FLOAT_EQ(Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30)).determinant(), 1.0f);
    const Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
    // The scale of 0 in y makes the determinant 0. No inverse exists, and the answer is the zero
    // matrix, not infinities or an exception.
    const Matrix4x4 inverse = flat.inverse();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inverse[i], 0.0f) << i;
    // w = z: a point at depth 2 is divided by 2.
    Matrix4x4 projective = Matrix4x4::identity;
    projective.m32 = 1;
    projective.m33 = 0;
    ExpectNear(projective.MultiplyPoint(Vector3(4, 6, 2)), Vector3(2, 3, 1));
    // The 3x4 form ignores the bottom row, so no divide takes place.
    ExpectNear(projective.MultiplyPoint3x4(Vector3(4, 6, 2)), Vector3(4, 6, 2));
    ExpectNear(Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::up)).MultiplyVector(Vector3::forward),
               Vector3::right);
}

}  // namespace
