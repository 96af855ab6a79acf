#include "campaign/data/UIUnitRadarIcon.h"

BD_REGISTER_TYPE(UIUnitRadarIcon)

void UIUnitRadarIcon::Reflect(engine::TypeBuilder<UIUnitRadarIcon>& type) { type.Base<engine::Component>(); }
