#include "arena/ui/UITopBarObj.h"

BD_REGISTER_TYPE(Zestrun::UITopBarObj)

namespace Zestrun {

void UITopBarObj::Reflect(engine::TypeBuilder<UITopBarObj>& type) {
    type.Base<engine::Component>()
        .Field("m_MainBar", &UITopBarObj::m_MainBar)
        .Field("m_TitleBg", &UITopBarObj::m_TitleBg)
        .Field("m_BackBtn", &UITopBarObj::m_BackBtn)
        .Field("m_Title", &UITopBarObj::m_Title)
        .Field("m_CoinObj", &UITopBarObj::m_CoinObj)
        .Field("m_CrystalObj", &UITopBarObj::m_CrystalObj);
}

namespace {
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void UITopBarObj::SetupTopBar(bool showTitle, const std::string& title, bool showCounters) {
    Show(m_TitleBg.Get(), showTitle);
    Show(m_BackBtn.Get(), showTitle);
    Show(m_MainBar.Get(), !showTitle);
    if (engine::UIText* text = m_Title.Get()) text->SetText(title);
    Show(m_CoinObj.Get(), showCounters);
    Show(m_CrystalObj.Get(), showCounters);
}

}  // namespace Zestrun
