/*
 * Checks the 4x4 matrix type against values worked out by hand and against algebraic identities
 * such as M * inverse = identity. The tests build matrices through the static factories, push
 * points and vectors through them, and compare with a tolerance wherever rounding can creep in.
 * Exact comparison is kept for results that only copy or place values. The expectations also fix
 * the conventions other code relies on: column-major storage, column vectors, +z as the viewing
 * direction, and clip depth from -1 to 1.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A failure prints the flat index, which reads as column * 4 + row: element 13 is row 1 of column
// 3.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    // Column 3 starts at flat index 3 * 4 = 12, so the translation fills elements 12 to 14. The
    // call operator takes row first, so t(0, 3) is element 12 as well.
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.Data()[12], 1.0f);
    EXPECT_EQ(t.Data()[13], 2.0f);
    EXPECT_EQ(t.Data()[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
}

TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
    // Scale acts first: (1,1,1) becomes (2,2,2), then moves to (12,2,2). The opposite order would
    // give (22,2,2).
    Matrix4x4 m = Matrix4x4::Translate({10, 0, 0}) * Matrix4x4::Scale({2, 2, 2});
    ExpectNear(m.MultiplyPoint3x4({1, 1, 1}), {12, 2, 2});
    ExpectNear((Matrix4x4::identity() * m), m);
}

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    // (1,0,0) -> scale (2,0,0) -> yaw 90 (0,0,-2) -> move (1,2,1).
    ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1});
    // A vector takes the scale and rotation but not the translation, so the result stops at
    // (0,0,-2).
    ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 0, -2});
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 2, 1});
}

TEST(Matrix4x4, RotateMatchesQuaternionRotation) {
    // The last axis is not of unit length, and the second case combines a steep pitch with a large
    // yaw.
    const Quaternion rotations[] = {
        Quaternion::Euler(10, 20, 30), Quaternion::Euler(-80, 170, 5), Quaternion::AngleAxis(123, {1, -2, 0.5f})};
    for (const Quaternion& q : rotations) {
        Vector3 v(0.3f, -1.2f, 2.0f);
        ExpectNear(Matrix4x4::Rotate(q).MultiplyVector(v), q * v);
    }
}

TEST(Matrix4x4, InverseOfTransformsAndProjections) {
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3}),
        Matrix4x4::TRS({-100, 5, 40}, Quaternion::Euler(-90, 10, 0), {1, 1, 1}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-4, 6, -2, 3, 0.1f, 50),
    };
    for (const Matrix4x4& m : matrices) {
        // Both orders are checked. The tolerance is wider than the default because offsets of 100
        // and a far plane of 1000 cost float precision.
        ExpectNear(m * m.Inverse(), Matrix4x4::identity(), 1e-3f);
        ExpectNear(m.Inverse() * m, Matrix4x4::identity(), 1e-3f);
    }
}

TEST(Matrix4x4, InverseOfAGeneralMatrix) {
    Matrix4x4 m;
    // The values are listed column by column. The bottom row is (3,2,1,1) rather than (0,0,0,1),
    // so an inverse that assumes an affine matrix fails here. The determinant is -27, well away
    // from zero.
    const float values[16] = {2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 4, 1, 2, 1};
    for (int i = 0; i < 16; ++i) m.m[i] = values[i];
    ExpectNear(m * m.Inverse(), Matrix4x4::identity(), 1e-5f);
    EXPECT_NEAR(m.Determinant(), m.Transpose().Determinant(), 1e-4f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // Flattening y gives the determinant 1 * 0 * 1 = 0. Callers get the zero matrix for such
    // input, not infinities or NaN.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.Determinant(), 0.0f);
    EXPECT_EQ(flat.Inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1});
    Matrix4x4 t = m.Transpose();
    for (int r = 0; r < 4; ++r) {
        // Transposing only moves values, so exact equality holds. The translation makes the matrix
        // asymmetric, so returning it unchanged would fail.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
    }
    // For a rotation the transpose is the inverse.
    Matrix4x4 rot = Matrix4x4::Rotate(Quaternion::Euler(10, 20, 30));
    ExpectNear(rot.Transpose(), rot.Inverse());
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToGLClipSpace) {
    const float nearZ = 0.5f, farZ = 100.0f, aspect = 2.0f;
    Matrix4x4 p = Matrix4x4::Perspective(90, aspect, nearZ, farZ);
    // MultiplyPoint divides by w, which is what brings the near plane to -1 and the far plane to
    // 1.
    ExpectNear(p.MultiplyPoint({0, 0, nearZ}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, farZ}), {0, 0, 1}, 1e-3f);
    // fov 90: at depth d the top edge is at y = d, the right edge at x = d * aspect.
    ExpectNear(p.MultiplyPoint({0, 10, 10}), {0, 1, p.MultiplyPoint({0, 0, 10}).z});
    EXPECT_NEAR(p.MultiplyPoint({20, 0, 10}).x, 1.0f, 1e-5f);
    // Nothing mirrors: right stays right and up stays up.
    EXPECT_GT(p.MultiplyPoint({1, 1, 5}).x, 0.0f);
    EXPECT_GT(p.MultiplyPoint({1, 1, 5}).y, 0.0f);
    // Clip w is the view depth.
    EXPECT_NEAR((p * Vector4(0, 0, 7, 1)).w, 7.0f, 1e-6f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -2, 3, 1, 11);
    ExpectNear(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({6, 3, 11}), {1, 1, 1});
    // The box centre is ((-4+6)/2, (-2+3)/2, (1+11)/2) = (1, 0.5, 6), and it must land on the
    // origin.
    ExpectNear(o.MultiplyPoint({1, 0.5f, 6}), {0, 0, 0});
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    Vector3 eye(3, 4, -10), target(-2, 1, 5);
    Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    float distance = Vector3::Distance(eye, target);
    // View space looks along +z, so the target lies on that axis at its full distance from the
    // eye, here sqrt(25 + 9 + 225), about 16.09.
    ExpectNear(view.MultiplyPoint3x4(target), {0, 0, distance});
    ExpectNear(view.MultiplyPoint3x4(eye), {0, 0, 0});
    // A point above the eye (world up) is above in view space.
    EXPECT_GT(view.MultiplyPoint3x4(eye + Vector3::up()).y, 0.0f);
}

TEST(Matrix4x4, LookAtHandCase) {
    // From +x looking back at the origin: the camera's right is world +z.
    Matrix4x4 view = Matrix4x4::LookAt({10, 0, 0}, {0, 0, 0});
    ExpectNear(view.MultiplyPoint3x4({0, 0, 0}), {0, 0, 10});
    ExpectNear(view.MultiplyPoint3x4({10, 0, 1}), {1, 0, 0});
    ExpectNear(view.MultiplyPoint3x4({10, 1, 0}), {0, 1, 0});
}

TEST(Matrix4x4, ViewIsTheInverseOfThePose) {
    Vector3 position(5, -1, 2);
    Quaternion rotation = Quaternion::Euler(20, -70, 15);
    // The pose is built with unit scale, since View takes only a position and a rotation.
    ExpectNear(Matrix4x4::View(position, rotation), Matrix4x4::TRS(position, rotation, Vector3::one()).Inverse());
}

}  // namespace
}  // namespace Engine
