/*
 * Sets the fill of the image found on its own object at creation and moves the optional marker to
 * match; without an image, reads give 0 and writes do nothing.
 */
#include "campaign/hud/UIUnitStateBar.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(UIUnitStateBar)

void UIUnitStateBar::Reflect(engine::TypeBuilder<UIUnitStateBar>& type) {
    type.Base<engine::Component>().Field("m_EndTransform", &UIUnitStateBar::m_EndTransform);
}

void UIUnitStateBar::OnCreated() { m_ImageCompRef = gameObject()->GetComponent<engine::Image>(); }

float UIUnitStateBar::fillAmount() const {
    const engine::Image* image = m_ImageCompRef.Get();
    return image ? image->fillAmount() : 0.0f;
}

void UIUnitStateBar::SetFillAmount(float value) {
    engine::Image* image = m_ImageCompRef.Get();
    if (!image) return;
    const float v = std::clamp(value, 0.0f, 1.0f);
    image->SetFillAmount(v);
    engine::Transform* marker = m_EndTransform.Get();
    if (!marker) return;
    const float w = image->rectTransform()->rect().width;
    // For a width of 200 and a value of 0.25, origin 0 puts the marker at 50 - 100 = -50, another
    // origin at 150 - 100 = 50.
    const float f = image->fillOrigin() == 0 ? v : 1 - v;
    engine::Vector3 at = marker->localPosition();
    at.x = w * f - 0.5f * w;
    marker->SetLocalPosition(at);
}
