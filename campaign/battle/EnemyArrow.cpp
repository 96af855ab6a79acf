#include "campaign/battle/EnemyArrow.h"

#include "engine/core/object/GameObject.h"
#include "engine/render/Renderer.h"

BD_REGISTER_TYPE(EnemyArrow)

void EnemyArrow::Reflect(engine::TypeBuilder<EnemyArrow>& type) {
    type.Base<engine::Component>().Field("arrowTransform", &EnemyArrow::arrowTransform);
}

void EnemyArrow::SetArrowShown(bool shown) {
    if (engine::Transform* t = arrowTransform.Get())
        if (auto* r = t->gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(shown);
    SetEnabled(shown);
}
