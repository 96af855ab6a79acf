/*
 * Ties UI components to objects with a RectTransform: RefusedOn returns an empty string to accept
 * an owner, or the error text to refuse it.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(engine::UIBehaviour)

namespace engine {

void UIBehaviour::Reflect(TypeBuilder<UIBehaviour>& type) { type.Base<Component>(); }

std::string UIBehaviour::RefusedOn(const GameObject& owner) const {
    if (dynamic_cast<const RectTransform*>(owner.transform())) return {};
    const Type* type = Reflection::RuntimeType(this);
    const std::string name = type ? type->FullName() : std::string("a UI component");
    return name + " needs a RectTransform: make its object with the \"rect\" key";
}

RectTransform* UIBehaviour::rectTransform() const {
    GameObject* go = gameObject();
    // The unchecked cast relies on RefusedOn having turned away every other kind of transform.
    return go ? static_cast<RectTransform*>(go->transform()) : nullptr;
}

}  // namespace engine
