#pragma once
// Small helpers the ladder screens share: showing an object or a component's
// object and writing a label, each doing nothing for a missing reference (a
// scene may leave any display out).

#include <string>
#include <type_traits>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/UIText.h"

namespace ladder_ui {

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C>
void SetShown(const engine::Ref<C>& ref, bool shown) {
    if (C* c = ref.Get()) {
        if constexpr (std::is_base_of_v<engine::GameObject, C>)
            c->SetActive(shown);
        else
            c->gameObject()->SetActive(shown);
    }
}
inline void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

}  // namespace ladder_ui
