#pragma once
// UIUnitStateBar — a unit's HP or MP bar: the filled image on its object,
// with an optional end marker riding on the end of the fill (at −w/2 for an
// empty bar and +w/2 for a full one, mirrored for a fill from the other side).

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

class UIUnitStateBar : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitStateBar)
public:
    engine::Ref<engine::Transform> m_EndTransform;  // the end marker, optional
    engine::Ref<engine::Image> m_ImageCompRef;      // the filled image of this object

    float fillAmount() const;
    // Clamped to 0..1; moves the end marker.
    void SetFillAmount(float value);

    void OnCreated() override;
};
