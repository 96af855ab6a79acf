#pragma once
// Internal to engine/ui/layout: small helpers shared by the groups.

#include "engine/math/Vector2.h"

namespace engine::layout_detail {

// Exact equality (Vector2's == allows a small epsilon): "unchanged" must
// mean the same placement, or a tiny step would be lost.
inline bool Exactly(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace engine::layout_detail
