#pragma once
// BuildTargetComponentInfo — switches scene components on or off by the
// edition of the build.
//
// Each entry names an edition mask and a component; when the mask shares a
// bit with GameConfig::GameBuildTarget, the component's enabled flag is set
// to the entry's value and, with the extra parameter "Inactive" (exact
// case), its object is deactivated. Entries of other editions are left as
// authored; an entry without a component is logged and skipped.

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "foundation/config/GameConfig.h"

class BuildTargetComponentInfo : public engine::Component {
    BD_REFLECT_OBJECT(BuildTargetComponentInfo)

    // One authored switch.
    class ComponentInfo {
        BD_REFLECT_RECORD(ComponentInfo)
        GameConfig::BuildTarget m_BuildTarget = GameConfig::BuildTarget::DEBUG;  // editions this entry acts in (a mask)
        engine::Ref<engine::Component> m_Component;                              // the component to switch
        bool m_Enabled = false;                                                  // enabled state to set
        std::string m_ExtraParam;                                                // "Inactive": also deactivate its object
    };

    std::vector<ComponentInfo> m_ComponentInfoArray;  // the switches, applied in order

protected:
    void OnCreated() override;
};
