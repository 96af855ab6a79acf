/*
 * Keeps the current root in one shared reference: Register overwrites it, and a destroyed root
 * clears it only while it is still the registered one.
 */
#include "ui/popups/UIMainSceneBase.h"

BD_REGISTER_TYPE(UIMainSceneBase)

engine::Static<engine::Ref<UIMainSceneBase>> UIMainSceneBase::s_Current;

void UIMainSceneBase::Reflect(engine::TypeBuilder<UIMainSceneBase>& type) { type.Base<engine::Component>(); }

UIMainSceneBase* UIMainSceneBase::Current() { return s_Current->Get(); }

void UIMainSceneBase::Register() { s_Current = engine::Ref<UIMainSceneBase>(this); }

void UIMainSceneBase::OnDestroyed() {
    if (s_Current->Get() == this) s_Current = engine::Ref<UIMainSceneBase>();
}
