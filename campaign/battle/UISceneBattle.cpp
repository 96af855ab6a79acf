#include "campaign/battle/UISceneBattle.h"

BD_REGISTER_TYPE(UISceneBattle)

void UISceneBattle::Reflect(engine::TypeBuilder<UISceneBattle>& type) { type.Base<engine::Component>(); }
