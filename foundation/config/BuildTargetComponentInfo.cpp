/*
 * Applies the authored entries in list order when the component is created, so if two matching
 * entries name the same component, the later one's enabled state stands.
 */
#include "foundation/config/BuildTargetComponentInfo.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"

void BuildTargetComponentInfo::OnCreated() {
    for (const ComponentInfo& info : m_ComponentInfoArray) {
        engine::Component* component = info.m_Component.Get();
        // Tested before the edition, so an unassigned entry is logged even when it belongs to
        // another edition.
        if (component == nullptr) {
            engine::Log::Error("No assign component error");
            continue;
        }
        if (!GameConfig::SharesBuildTarget(info.m_BuildTarget, GameConfig::GameBuildTarget)) continue;
        component->SetEnabled(info.m_Enabled);
        // Objects are only ever deactivated here, so a later entry cannot undo this.
        if (info.m_ExtraParam == "Inactive") component->gameObject()->SetActive(false);
    }
}

void BuildTargetComponentInfo::Reflect(engine::TypeBuilder<BuildTargetComponentInfo>& type) {
    type.Field("m_ComponentInfoArray", &BuildTargetComponentInfo::m_ComponentInfoArray);
}

void BuildTargetComponentInfo::ComponentInfo::Reflect(engine::TypeBuilder<ComponentInfo>& type) {
    type.Field("m_BuildTarget", &ComponentInfo::m_BuildTarget)
        .Field("m_Component", &ComponentInfo::m_Component)
        .Field("m_Enabled", &ComponentInfo::m_Enabled)
        .Field("m_ExtraParam", &ComponentInfo::m_ExtraParam);
}

BD_REGISTER_TYPE(BuildTargetComponentInfo)
