#pragma once
// Small rules the input modules share: the navigation vector, the campaign's
// release choice and the campaign's test for a frame with mouse activity.

#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/StandaloneInputModule.h"

namespace ui_input {

// The raw navigation axes, each replaced by -1 or +1 (by its sign) in the
// frame its navigation button goes down.
engine::Vector2 RawMoveVector(const std::string& horizontal, const std::string& vertical);
bool IsApproximatelyZero(const engine::Vector2& v);

// A click when released over the pressed object's click handler while still
// eligible; otherwise a drop whenever there is a drag target (dragging or not).
engine::ReleaseAction CampaignRelease(const engine::PointerEventData& data, engine::GameObject* clickHandler);

// A mouse button went down or up, the pointer moved or it scrolled.
bool MouseChangedThisFrame(const engine::Vector2& mousePosition, const engine::Vector2& lastMousePosition);

}  // namespace ui_input
