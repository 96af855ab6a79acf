#include "arena/ui/NamePanel.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::NamePanel)

namespace Zestrun {

void NamePanel::Reflect(engine::TypeBuilder<NamePanel>& type) {
    type.Base<PopupBase>().Field("m_TipsText", &NamePanel::m_TipsText);
}

bool NamePanel::CanDisplay(const PopupInfoPtr& info) { return PopupInfoAs<NamePanelPopupInfo>(info) != nullptr; }

void NamePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) {
        engine::Log::Error("NamePanel: Display needs a NamePanelPopupInfo at " + DescribeForLog());
        return;
    }
    m_Info = PopupInfoAs<NamePanelPopupInfo>(info);
    if (engine::UIText* text = m_TipsText.Get()) text->SetText(m_Info->tips);
    gameObject()->SetActive(true);
}

}  // namespace Zestrun
