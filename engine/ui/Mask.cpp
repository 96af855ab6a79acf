#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(engine::Mask)

namespace engine {

void Mask::Reflect(TypeBuilder<Mask>& type) {
    type.Base<UIBehaviour>().Field("m_ShowMaskGraphic", &Mask::m_ShowMaskGraphic);
}

bool Mask::Passes(const Vector3& worldPoint) const { return rectTransform()->ContainsWorldPoint(worldPoint); }

}  // namespace engine
