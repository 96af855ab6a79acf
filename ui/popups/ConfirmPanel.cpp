/*
 * Fills one reusable confirmation popup from a ConfirmPopupInfo and routes its buttons to the
 * handlers that came with it. OnCreated binds each button once to OnButton with its index; each
 * Display then only replaces the pictures and the handlers stored under those indices. Slots 0 and
 * 1 serve a pair of buttons and slot 2 a single one. m_HasResources, set by Display, later tells
 * OnButton whether a button without a handler should send the rewards flying to the top bar or
 * just close the popup.
 */
#include "ui/popups/ConfirmPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/Transform.h"
#include "ui/popups/PopupPanel.h"
#include "ui/base/UIMainMenuTopBarBase.h"

BD_REGISTER_TYPE(ConfirmPanel::ButtonType)
BD_REGISTER_TYPE(ConfirmPanel::TitleType)
BD_REGISTER_TYPE(ConfirmPanel)

void Reflect(engine::EnumBuilder<ConfirmPanel::ButtonType>& e) {
    using B = ConfirmPanel::ButtonType;
    e.Value("None", B::None).Value("Ok", B::Ok).Value("Cancel", B::Cancel).Value("Buy", B::Buy).Value("Custom", B::Custom);
}

void Reflect(engine::EnumBuilder<ConfirmPanel::TitleType>& e) {
    using T = ConfirmPanel::TitleType;
    e.Value("None", T::None)
        .Value("ConfirmQuestion", T::ConfirmQuestion)
        .Value("GetReward", T::GetReward)
        .Value("CustomText", T::CustomText);
}

void ConfirmPanel::Reflect(engine::TypeBuilder<ConfirmPanel>& type) {
    type.Base<PopupBase>()
        .Field("m_Text", &ConfirmPanel::m_Text)
        .Field("m_Title", &ConfirmPanel::m_Title)
        .Field("m_ConfirmTitle", &ConfirmPanel::m_ConfirmTitle)
        .Field("m_GetTitle", &ConfirmPanel::m_GetTitle)
        .Field("m_CustomTitle", &ConfirmPanel::m_CustomTitle)
        .Field("m_ScrollRect", &ConfirmPanel::m_ScrollRect)
        .Field("m_InvItemTemplate", &ConfirmPanel::m_InvItemTemplate)
        .Field("m_ButtonList", &ConfirmPanel::m_ButtonList)
        .Field("m_ButtonImg", &ConfirmPanel::m_ButtonImg)
        .Field("m_BtnText", &ConfirmPanel::m_BtnText)
        .Field("m_CustomCloseBtn", &ConfirmPanel::m_CustomCloseBtn)
        .Method("OnButton", &ConfirmPanel::OnButton);
}

namespace {

// Both overloads skip an unset reference, so a layout may leave out parts such as a title or the
// close button.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

template <class C>
void Show(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->gameObject()->SetActive(on);
}

}  // namespace

void ConfirmPanel::OnCreated() {
    m_HandlerList = {};
    // Three is the number of slots Display uses; list entries without an image or a Button are
    // left unbound.
    for (size_t i = 0; i < m_ButtonList.size() && i < 3; ++i) {
        engine::Image* image = m_ButtonList[i].Get();
        engine::Button* button = image ? image->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        const auto entry = static_cast<int32_t>(i);
        button->onClick().AddListener(engine::Delegate<void()>([this, entry] { OnButton(entry); }));
    }
    // Taken before Display changes the text's size; it is the size used when a popup asks for 0.
    if (engine::UIText* text = m_Text.Get()) m_DefaultTipsFontSize = text->fontSize();
}

// Refuses while a popup is showing and for info of another type, for which the cast gives null.
bool ConfirmPanel::CanDisplay(const PopupInfoPtr& info) {
    return !IsDisplay() && PopupInfoAs<ConfirmPopupInfo>(info) != nullptr;
}

void ConfirmPanel::SetButton(size_t entry, ButtonType type, const Action& handler) {
    if (entry < m_ButtonList.size()) {
        if (engine::Image* image = m_ButtonList[entry].Get()) {
            // The picture list has no entry for None, so a type of value 1 uses picture 0. For
            // None the subtraction can wrap around, which is why the type is tested before the
            // index is used.
            const auto sprite = static_cast<size_t>(type) - 1;
            if (type != ButtonType::None && sprite < m_ButtonImg.size()) image->SetSprite(m_ButtonImg[sprite].Get());
            image->gameObject()->SetActive(true);
        }
    }
    // Stored even when the slot has no image, and an empty handler is stored too, so that it
    // replaces the previous popup's.
    m_HandlerList[entry] = handler;
}

void ConfirmPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    const std::shared_ptr<ConfirmPopupInfo> r = PopupInfoAs<ConfirmPopupInfo>(info);
    gameObject()->SetActive(true);

    // Title.
    Show(m_Title, r->m_DisplayTitle != TitleType::None);
    Show(m_ConfirmTitle, r->m_DisplayTitle == TitleType::ConfirmQuestion);
    Show(m_GetTitle, r->m_DisplayTitle == TitleType::GetReward);
    Show(m_CustomTitle, r->m_DisplayTitle == TitleType::CustomText);
    if (engine::UIText* t = m_CustomTitle.Get()) t->SetText(r->m_TitleText);

    // Reward icons, made on demand and reused.
    m_HasResources = !r->m_ResourceDataList.empty();
    Show(m_ScrollRect, m_HasResources);
    if (m_HasResources) {
        engine::ScrollRect* view = m_ScrollRect.Get();
        engine::Transform* content = view ? static_cast<engine::Transform*>(view->content()) : nullptr;
        // Icons are added only up to the largest number needed so far. With 2 in the list and 5
        // rewards, 3 are made; a later popup with 1 reward shows the first and hides the other 4.
        while (m_InvItemSlotList.size() < r->m_ResourceDataList.size() && m_InvItemTemplate && content) {
            UIInvItemSlot* slot = engine::Instantiate(m_InvItemTemplate.Get(), content);
            // Without this exit a failed copy would leave the list's size unchanged and the loop
            // would not end.
            if (!slot) break;
            slot->transform()->SetLocalPosition(content->localPosition());
            slot->transform()->SetLocalScale({1, 1, 1});
            m_InvItemSlotList.emplace_back(slot);
        }
        for (size_t i = 0; i < m_InvItemSlotList.size(); ++i) {
            UIInvItemSlot* slot = m_InvItemSlotList[i].Get();
            if (!slot) continue;
            const bool used = i < r->m_ResourceDataList.size();
            slot->gameObject()->SetActive(used);
            if (used) slot->SetItemInfo(r->m_ResourceDataList[i], true);
        }
    }

    // Message.
    if (engine::UIText* text = m_Text.Get()) {
        // Set on every display, because the text still has the size chosen by the previous popup.
        text->SetFontSize(r->m_TipsFontSize != 0 ? r->m_TipsFontSize : m_DefaultTipsFontSize);
        text->SetText(r->m_Tips);
        // Rewards take the place of the message: its text is set either way but shown only when
        // there are none.
        text->gameObject()->SetActive(!m_HasResources);
    }

    // Buttons.
    if (engine::UIText* caption = m_BtnText.Get()) caption->SetText("");
    Show(m_CustomCloseBtn, false);
    bool single = r->m_Button2 == ButtonType::None;
    // A Custom first button stands alone even if the info names a second one; the second button
    // and its handler are then not used.
    if (r->m_Button1 == ButtonType::Custom) {
        if (engine::UIText* caption = m_BtnText.Get()) caption->SetText(r->m_BtnText);
        Show(m_CustomCloseBtn, true);
        single = true;
    }
    if (single) {
        // The pair is hidden because an earlier popup may have left it visible.
        for (size_t i = 0; i < 2 && i < m_ButtonList.size(); ++i) Show(m_ButtonList[i], false);
        SetButton(2, r->m_Button1, r->m_Handler1);
    } else {
        SetButton(0, r->m_Button1, r->m_Handler1);
        SetButton(1, r->m_Button2, r->m_Handler2);
        if (m_ButtonList.size() > 2) Show(m_ButtonList[2], false);
    }
}

void ConfirmPanel::OnButton(int32_t index) {
    // The method is also reachable by name through reflection, so the index is checked here and
    // not left to the listeners.
    if (index < 0 || index >= static_cast<int32_t>(m_HandlerList.size())) return;
    UIMainMenuTopBarBase* topBar = UIMainMenuTopBarBase::Instance();
    // A copy: the handler may display this popup again and refill the slots.
    const Action handler = m_HandlerList[static_cast<size_t>(index)];
    if (!handler) {
        // RewardFlyTo hides the popup itself when it is done, so Hide is called here only when no
        // flight starts.
        if (m_HasResources && topBar)
            StartRoutine(RewardFlyTo());
        else
            Hide();
        return;
    }
    if (topBar) topBar->ForceUIUpdate();
    handler();
    Hide();
}

// Collects one effect for each visible reward icon, hands them to the top bar and closes the popup
// a frame later. Input is blocked from the start until after that frame.
engine::Routine ConfirmPanel::RewardFlyTo() {
    using Target = UIMainMenuTopBarBase::RewardTargetType;
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupBlockInput(false, false);
    std::vector<UIMainMenuTopBarBase::UIRewardGetEffect> effects;
    int32_t flags = 0;
    engine::Transform* parent = transform()->parent();
    for (const engine::Ref<UIInvItemSlot>& ref : m_InvItemSlotList) {
        UIInvItemSlot* slot = ref.Get();
        // Spare icons from an earlier, larger popup stay in the list but are inactive, so they
        // send no effect.
        if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
        const engine::Vector3 local = slot->transform()->localPosition();
        UIMainMenuTopBarBase::UIRewardGetEffect e;
        e.m_SourcePos = parent ? parent->TransformPoint(local) : local;
        // The target follows from the icon the slot shows: cash is tested first, then crystal, and
        // anything else goes to FACE.
        if (slot->m_CashIcon && slot->m_CashIcon->activeSelf())
            e.m_TargetType = Target::CASH;
        else if (slot->m_CrystalIcon && slot->m_CrystalIcon->activeSelf())
            e.m_TargetType = Target::CRYSTAL;
        else
            e.m_TargetType = Target::FACE;
        // Combined with OR, so two cash icons set the same flag that one would.
        flags |= static_cast<int32_t>(e.m_TargetType);
        effects.push_back(e);
    }
    if (UIMainMenuTopBarBase* topBar = UIMainMenuTopBarBase::Instance())
        topBar->StartRoutine(topBar->StartRewardGetAnimation(std::move(effects), parent ? parent->GetSiblingIndex() : 0));
    co_yield nullptr;
    // Both instances are looked up again because either may have gone during the frame just
    // waited.
    if (PopupPanel* hub = PopupPanel::Instance()) hub->HideBlockInput();
    if (UIMainMenuTopBarBase* topBar = UIMainMenuTopBarBase::Instance()) topBar->ResumeUIUpdate(flags);
    Hide();
}
