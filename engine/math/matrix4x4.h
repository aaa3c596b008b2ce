// 4x4 float matrix, column-major in memory so Data() uploads to GL without a transpose.
// Vectors are columns: Translate(t) * Rotate(q) * v rotates first, then translates.
//
// Camera convention: view space keeps the world's handedness (x right, y up, +z looking forward), and
// Perspective/Ortho map it straight into GL clip space with depth -1 at near and +1 at far. Nothing is
// mirrored between world and screen, so a triangle's winding seen by the camera is its winding on screen.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

struct Matrix4x4 {
    // m[column * 4 + row]
    float m[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m; }
    float* Data() { return m; }

    Vector4 GetColumn(int column) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int column, Vector4 v);
    void SetRow(int row, Vector4 v);

    Matrix4x4 operator*(const Matrix4x4& r) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& r) const;

    // Full projective transform with the divide by w (for projection matrices).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row; cheaper, right for model and view matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 Transpose() const;
    float Determinant() const;
    // General inverse; a singular matrix gives zero(), like a zero-scale transform collapsing.
    Matrix4x4 Inverse() const;

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(Vector3 s);
    // Translate * Rotate * Scale: the local-to-world matrix of a transform.
    static Matrix4x4 TRS(Vector3 position, const Quaternion& rotation, Vector3 scale);

    // World-to-view for a camera standing at eye and looking at target.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());
    // World-to-view for a camera pose (the rigid inverse of its TRS without scale).
    static Matrix4x4 View(Vector3 position, const Quaternion& rotation);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace Engine
