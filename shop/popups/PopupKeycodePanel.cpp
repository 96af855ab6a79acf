#include "shop/popups/PopupKeycodePanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PopupKeycodePanel)

void PopupKeycodePanel::Reflect(engine::TypeBuilder<PopupKeycodePanel>& type) { type.Base<PopupBase>(); }
