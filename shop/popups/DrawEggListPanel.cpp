#include "shop/popups/DrawEggListPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(DrawEggListPanel)

void DrawEggListPanel::Reflect(engine::TypeBuilder<DrawEggListPanel>& type) { type.Base<PopupBase>(); }
