#pragma once
// Zestrun::TutorGuide — the arena tutorial's dimming overlay: an image over
// the whole canvas whose material ("_Center", "_Silder") leaves an opening
// around one highlighted interface element.
//
// Rules it keeps:
// - Enabled, it focuses m_FocusTarget (none: nothing happens). Points are
//   the target's world corners read as screen positions and brought into
//   the canvas's local units through the canvas's camera; a canvas without
//   a camera (an overlay canvas) converts them with its own plane, the
//   identity for an untransformed canvas. Without a canvas nothing happens.
// - The opening's target size (diameter) is half the distance between the
//   target's converted lower-left and upper-right corners; its centre the
//   converted midpoint. The opening starts at least as large as the largest
//   distance from that centre to the canvas's own converted corners, then
//   closes onto the target with a critically damped 0.3 s smoothing.
// - The image's material is copied on first use and the copy is the
//   image's; the copy is destroyed with this component.

#include <array>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Zestrun {

class TutorGuide : public engine::Component {
    BD_REFLECT_OBJECT(TutorGuide)
public:
    static constexpr float kSmoothTime = 0.3f;  // seconds the opening takes to close, roughly
    static constexpr const char* kCenterName = "_Center";
    static constexpr const char* kSizeName = "_Silder";

    engine::Ref<engine::RectTransform> m_FocusTarget;  // the element to highlight
    engine::Ref<engine::Canvas> canvas;                // the overlay's canvas (found above when unset)
    engine::Ref<engine::Image> m_BlockLayer;           // the dimming image, this object's own
    engine::Ref<engine::Material> material;            // the private copy, made on first use
    float diameter = 0;  // the opening's target size, canvas units
    float current = 0;   // the opening's present size
    std::array<engine::Vector3, 4> corners{};  // scratch for corner positions
    float yVelocity = 0;  // the smoothing's state

    void UpdateFocusComponent(engine::RectTransform* target);
    // A world point's x and y as a screen position, in the canvas's local units.
    engine::Vector2 WordToCanvasPos(const engine::Vector3& world) const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDestroyed() override;
};

}  // namespace Zestrun
