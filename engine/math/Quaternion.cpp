#include "engine/math/Quaternion.h"

#include <cmath>
#include <stdexcept>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/FloatText.h"
#include "engine/math/HashCode.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const Vector3& v) { return glm::vec3(v.x, v.y, v.z); }

// Degrees wrapped into [0, 360); a value that rounds up to 360 becomes 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f || result == 0.0f ? 0.0f : result;
}

}  // namespace

float Quaternion::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Quaternion index out of range");
    }
}

float& Quaternion::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Quaternion index out of range");
    }
}

void Quaternion::Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
}

// Reads the angles back from the rotation matrix M = Ry * Rx * Rz (the order
// Euler builds it in). Its third column is (sin y cos x, -sin x, cos y cos x)
// and its second row is (sin z cos x, cos z cos x, -sin x), so x comes from
// M[1][2] and y, z from atan2 of the others. When cos x is (nearly) zero the
// Y and Z turns are about the same axis; z is then taken as 0 and y carries
// the whole turn, read from the first column. Computed in double so that
// angles read back to within float rounding.
Vector3 Quaternion::eulerAngles() const {
    glm::dquat q(w, x, y, z);
    const double length = glm::length(q);
    if (!(length > 0.0)) return Vector3::zero;
    q /= length;
    const glm::dmat3 m = glm::mat3_cast(q);  // m[column][row]
    const double sinX = glm::clamp(-m[2][1], -1.0, 1.0);
    const double ex = std::asin(sinX);
    double ey;
    double ez;
    if (std::fabs(sinX) < 1.0 - 1e-9) {
        ey = std::atan2(m[2][0], m[2][2]);
        ez = std::atan2(m[0][1], m[1][1]);
    } else {
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0.0;
    }
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ex * toDegrees), WrapDegrees(ey * toDegrees), WrapDegrees(ez * toDegrees)};
}

Quaternion Quaternion::normalized() const { return Normalize(*this); }
void Quaternion::Normalize() { *this = Normalize(*this); }

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < Mathf::Epsilon) return identity;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const glm::quat q = glm::normalize(ToGlm(*this));
    angle = glm::degrees(glm::angle(q));
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right;
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    const glm::quat qx = glm::angleAxis(glm::radians(ex), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat qy = glm::angleAxis(glm::radians(ey), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat qz = glm::angleAxis(glm::radians(ez), glm::vec3(0.0f, 0.0f, 1.0f));
    return FromGlm(qy * qx * qz);
}

Quaternion Quaternion::Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const float length = axis.magnitude();
    if (length < Vector3::kEpsilon) return identity;
    return FromGlm(glm::angleAxis(glm::radians(angle), ToGlm(axis) / length));
}

// Builds the basis (right, up, forward) as the columns of a rotation matrix:
// forward is the given direction, right is perpendicular to it and to the
// wanted up, and the true up completes the left-handed basis.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    const glm::mat3 basis(ToGlm(r), ToGlm(u), ToGlm(f));
    return Normalize(FromGlm(glm::quat_cast(basis)));
}

// For opposite directions any axis perpendicular to `from` serves; one is
// picked from the right axis (or the up axis when from lies along right).
Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity;
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vector3::Cross(a, b);
    return Normalize({axis.x, axis.y, axis.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    const float sqrLength = Dot(rotation, rotation);
    if (sqrLength == 0.0f) return rotation;
    return FromGlm(glm::inverse(ToGlm(rotation)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return Normalize(FromGlm(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                       a.w + (sign * b.w - a.w) * t};
    return Normalize(q);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

bool Quaternion::Equals(const Quaternion& other) const {
    return x == other.x && y == other.y && z == other.z && w == other.w;
}

int32_t Quaternion::GetHashCode() const {
    return HashCode::OfFloat(x) ^ HashCode::ShiftLeft(HashCode::OfFloat(y), 2) ^ (HashCode::OfFloat(z) >> 2) ^
           (HashCode::OfFloat(w) >> 1);
}

std::string Quaternion::ToString() const { return ToString("F5"); }

std::string Quaternion::ToString(std::string_view format) const {
    return "(" + FloatText::Format(x, format) + ", " + FloatText::Format(y, format) + ", " +
           FloatText::Format(z, format) + ", " + FloatText::Format(w, format) + ")";
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
