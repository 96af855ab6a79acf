/*
 * Reports a button press as a custom event; ButtonName is a reflected field, so the reported name
 * is set as data, not code.
 */
#include "backend/analytics/ButtonClickOverrideTrak.h"

#include "profile/services/TrakPluginHelper.h"

BD_REGISTER_TYPE(ButtonClickOverrideTrak)

void ButtonClickOverrideTrak::Reflect(engine::TypeBuilder<ButtonClickOverrideTrak>& type) {
    type.Base<ButtonClickOverrideBase>().Field("ButtonName", &ButtonClickOverrideTrak::ButtonName);
}

void ButtonClickOverrideTrak::OnButtonClick() {
    TrakPluginHelper::customEventFlow("ButtonClick", ButtonName, "", engine::Text(""));
}
