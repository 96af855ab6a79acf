#pragma once
// Checks the colliders and bodies share for their authored numbers.

#include <cmath>
#include <string>

#include "engine/math/Vector3.h"

namespace engine::detail {

// "" when `v` is a number of 0 or more; else the message.
inline std::string CheckNonNegative(float v, const char* what) {
    if (std::isnan(v)) return std::string(what) + " is NaN";
    if (v < 0) return std::string(what) + " must not be negative";
    if (!std::isfinite(v)) return std::string(what) + " must be finite";
    return {};
}

inline std::string CheckNonNegative(const Vector3& v, const char* what) {
    for (float c : {v.x, v.y, v.z})
        if (std::string p = CheckNonNegative(c, what); !p.empty()) return p;
    return {};
}

}  // namespace engine::detail
