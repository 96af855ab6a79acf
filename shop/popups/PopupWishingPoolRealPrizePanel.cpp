/*
 * Collects the contact details for a real prize and passes them to whoever supplied the popup's
 * record. Nothing is sent or stored here: Display keeps the record in m_Info, and OnRegister gives
 * the typed texts to that record's m_OkEvent.
 */
#include "shop/popups/PopupWishingPoolRealPrizePanel.h"

#include "engine/core/object/GameObject.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(PopupWishingPoolRealPrizePanel)

void PopupWishingPoolRealPrizePanel::Reflect(engine::TypeBuilder<PopupWishingPoolRealPrizePanel>& type) {
    using P = PopupWishingPoolRealPrizePanel;
    type.Base<PopupBase>()
        .Field("m_PrizeRawImage", &P::m_PrizeRawImage)
        .Field("m_Telephone", &P::m_Telephone)
        .Field("m_QQ", &P::m_QQ)
        .Field("m_NameText", &P::m_NameText)
        .Field("m_Address", &P::m_Address)
        .Field("m_TelephoneTips", &P::m_TelephoneTips)
        .Field("m_QQTips", &P::m_QQTips)
        .Field("m_NameTips", &P::m_NameTips)
        .Field("m_AddressTips", &P::m_AddressTips)
        .Method("OnRegister", &P::OnRegister);
}

namespace {

// An unassigned field reads as empty, so OnRegister treats it like one left blank.
std::string Typed(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* f = field.Get();
    return f ? f->text() : std::string();
}

}  // namespace

void PopupWishingPoolRealPrizePanel::OnStarted() {
    const std::pair<const engine::Ref<engine::UIText>*, int32_t> labels[] = {
        {&m_TelephoneTips, 12}, {&m_QQTips, 13}, {&m_NameTips, 40}, {&m_AddressTips, 41}};
    for (const auto& [label, index] : labels)
        if (engine::UIText* text = label->Get()) text->SetText(TextResLang::get(TextResGroupEnum::Extra, index));
}

bool PopupWishingPoolRealPrizePanel::CanDisplay(const PopupInfoPtr& info) { return PopupInfoAs<PrizePopupInfo>(info) != nullptr; }

void PopupWishingPoolRealPrizePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<PrizePopupInfo>(info);
    if (engine::RawImage* picture = m_PrizeRawImage.Get()) picture->SetTexture(m_Info->m_Texture.Get());
    gameObject()->SetActive(true);
}

void PopupWishingPoolRealPrizePanel::OnRegister() {
    const std::string telephone = Typed(m_Telephone), qq = Typed(m_QQ), name = Typed(m_NameText), address = Typed(m_Address);
    // Name and address are required, plus at least one of m_Telephone and m_QQ. An incomplete form
    // returns without a message and leaves the panel open.
    if ((telephone.empty() && qq.empty()) || name.empty() || address.empty()) return;
    // The texts were copied before hiding, so what the handler receives does not depend on the
    // fields once the panel is closed.
    Hide();
    if (m_Info && m_Info->m_OkEvent) m_Info->m_OkEvent(telephone, qq, name, address);
}
