#include "ui/popups/UIMiddlePanelBase.h"

BD_REGISTER_TYPE(UIMiddlePanelBase)

void UIMiddlePanelBase::Reflect(engine::TypeBuilder<UIMiddlePanelBase>& type) { type.Base<engine::Component>(); }
