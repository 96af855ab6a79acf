/*
 * Tests whether a world point lies inside the mask's rect, and marks raycasts as changed on the UI
 * module, if there is one, when the mask is enabled or disabled.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::Mask)

namespace engine {

void Mask::Reflect(TypeBuilder<Mask>& type) {
    type.Base<UIBehaviour>().Field("m_ShowMaskGraphic", &Mask::m_ShowMaskGraphic);
}

void Mask::OnEnabled() {
    if (UIModule* ui = UIModule::Obtain()) ui->MarkRaycastChanged();
}

void Mask::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->MarkRaycastChanged();
}

bool Mask::Passes(const Vector3& worldPoint) const { return rectTransform()->ContainsWorldPoint(worldPoint); }

}  // namespace engine
