#pragma once
// What the arena autopilots read of the screen to work its sticks and
// buttons through touches: a rectangle's screen centre and half width (the
// arena's canvases are overlays, so world corners are pixels), and the
// stick vector that the controls turn back into a world direction by the
// main camera's yaw (BattleControl::ScreenToWorld's inverse).

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace stick_screen {

// False for a missing or inactive object, or one without a rectangle.
inline bool ScreenRect(engine::GameObject* go, engine::Vector2& centre, float& halfWidth) {
    if (!go || !go->activeInHierarchy()) return false;
    const engine::RectTransform* rect = engine::RectTransform::Cast(go->transform());
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    centre = engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    halfWidth = std::fabs(corners[2].x - corners[0].x) / 2;
    return true;
}

// Unit length; zero for a zero direction.
inline engine::Vector2 WorldToScreen(engine::Vector3 w) {
    const engine::Camera* camera = engine::Camera::main();
    const float yaw = camera ? camera->transform()->eulerAngles().y * engine::Mathf::Deg2Rad : 0;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const engine::Vector2 v(c * w.x - s * w.z, s * w.x + c * w.z);
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 0 ? engine::Vector2(v.x / len, v.y / len) : engine::Vector2(0, 0);
}

}  // namespace stick_screen
