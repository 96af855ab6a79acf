/*
 * Tracks the current switcher in one shared reference. The latest Register wins, and the check in
 * OnDestroyed keeps an older switcher's destruction from clearing its successor.
 */
#include "ui/popups/UIMiddlePanelBase.h"

BD_REGISTER_TYPE(UIMiddlePanelBase)

void UIMiddlePanelBase::Reflect(engine::TypeBuilder<UIMiddlePanelBase>& type) { type.Base<engine::Component>(); }

engine::Static<engine::Ref<UIMiddlePanelBase>> UIMiddlePanelBase::s_Current;

UIMiddlePanelBase* UIMiddlePanelBase::Current() { return s_Current->Get(); }

void UIMiddlePanelBase::Register() { s_Current = engine::Ref<UIMiddlePanelBase>(this); }

void UIMiddlePanelBase::OnDestroyed() {
    if (s_Current->Get() == this) s_Current = engine::Ref<UIMiddlePanelBase>();
}
