#pragma once
// PopupKeycodePanel7093 — the portal edition's keycode pictures, a component
// inside the popup "7093KeycodePanel": each time it is enabled, icon i
// (0..3) shows the picture of the server's first keycode banner whose Index
// is i + 1, and is hidden when there is no such banner, no picture, or no
// server data.
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"

class PopupKeycodePanel7093 : public engine::Component {
    BD_REFLECT_OBJECT(PopupKeycodePanel7093)
public:
    static constexpr int ICON_COUNT = 4;

    void OnEnabled() override;

    std::vector<engine::Ref<engine::RawImage>> icon;  // the four pictures, in banner order
};
