/*
 * Shows a page marker as on or off by giving its two objects opposite active states. Each
 * reference is tested by itself, so a missing one does not stop the other from switching.
 */
#include "menus/main/UICrossExtensionPagePoint.h"

BD_REGISTER_TYPE(UICrossExtensionPagePoint)

void UICrossExtensionPagePoint::Reflect(engine::TypeBuilder<UICrossExtensionPagePoint>& type) {
    type.Base<engine::Component>()
        .Field("m_PagePoint_Off", &UICrossExtensionPagePoint::m_PagePoint_Off)
        .Field("m_PagePoint_On", &UICrossExtensionPagePoint::m_PagePoint_On);
}

void UICrossExtensionPagePoint::SetupPagePoint(bool isPage) {
    if (engine::GameObject* on = m_PagePoint_On.Get()) on->SetActive(isPage);
    if (engine::GameObject* off = m_PagePoint_Off.Get()) off->SetActive(!isPage);
}
