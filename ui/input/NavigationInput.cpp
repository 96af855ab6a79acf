/*
 * Holds stateless rules over the current frame's input. They turn the two navigation axes into a
 * move vector, choose what a pointer release does, and tell whether the mouse was active. The
 * mouse module uses them at different points of its frame, while the touch module needs just the
 * release rule.
 */
#include "ui/input/NavigationInput.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace ui_input {

namespace {
// A press snaps a partial reading to full: 0.3 becomes 1 and -0.2 becomes -1. A reading of exactly
// 0 stays 0, having no sign to go by.
float SignOnPress(float value, const std::string& button) {
    if (!engine::Input::GetButtonDown(button)) return value;
    if (value < 0) return -1.0f;
    if (value > 0) return 1.0f;
    return value;
}
}  // namespace

engine::Vector2 RawMoveVector(const std::string& horizontal, const std::string& vertical) {
    return {SignOnPress(engine::Input::GetAxisRaw(horizontal), horizontal),
            SignOnPress(engine::Input::GetAxisRaw(vertical), vertical)};
}

bool IsApproximatelyZero(const engine::Vector2& v) {
    return engine::Mathf::Approximately(v.x, 0) && engine::Mathf::Approximately(v.y, 0);
}

engine::ReleaseAction CampaignRelease(const engine::PointerEventData& data, engine::GameObject* clickHandler) {
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
        return engine::ReleaseAction::Click;
    if (data.pointerDrag) return engine::ReleaseAction::Drop;
    return engine::ReleaseAction::Nothing;
}

bool MouseChangedThisFrame(const engine::Vector2& mousePosition, const engine::Vector2& lastMousePosition) {
    using engine::Input;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b)) return true;
    // The movement test is exact, so the smallest shift counts, while the scroll test ignores
    // near-zero values.
    const engine::Vector2 moved = mousePosition - lastMousePosition;
    if (moved.x != 0 || moved.y != 0) return true;
    return !IsApproximatelyZero(Input::mouseScrollDelta());
}

}  // namespace ui_input
