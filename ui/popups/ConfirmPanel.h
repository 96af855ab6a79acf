#pragma once
// ConfirmPanel — the confirmation popup ("ConfirmPanel"): a message or a
// list of reward icons under an optional title, with one or two buttons.
//
// Accepts only its own record and only while hidden, so a second
// confirmation while one is shown is dropped. A pressed button runs its
// handler while the popup is still shown (a handler that raises another
// confirmation is refused) and then hides the popup; a button without a
// handler on a popup that lists rewards, with the main menu's top bar
// present, first flies the icons to the top bar's counters.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "profile/records/ResourceData.h"
#include "ui/base/PopupBase.h"
#include "ui/widgets/UIInvItemSlot.h"

class ConfirmPanel : public PopupBase {
    BD_REFLECT_OBJECT(ConfirmPanel)
public:
    using Action = engine::Delegate<void()>;

    // The sprite of a button of type t is entry t - 1 of m_ButtonImg.
    enum class ButtonType : int32_t { None = 0, Ok = 1, Cancel = 2, Buy = 3, Custom = 4 };
    enum class TitleType : int32_t { None = 0, ConfirmQuestion = 1, GetReward = 2, CustomText = 3 };

    class ConfirmPopupInfo : public PopupInfo {
    public:
        TitleType m_DisplayTitle = TitleType::None;              // which title; None hides the title bar
        std::vector<std::shared_ptr<ResourceData>> m_ResourceDataList;  // rewards or costs; non-empty replaces the message
        std::string m_Tips;                                      // the message
        int32_t m_TipsFontSize = 0;                              // 0 keeps the template's size
        ButtonType m_Button1 = ButtonType::None;                 // first button
        ButtonType m_Button2 = ButtonType::None;                 // second button; None for a single one
        Action m_Handler1;                                       // run by the first button
        Action m_Handler2;                                       // run by the second button
        std::string m_BtnText;                                   // caption of a Custom button
        std::string m_TitleText;                                 // the CustomText title
    };

    engine::Ref<engine::UIText> m_Text;                       // the message
    engine::Ref<engine::GameObject> m_Title;                  // the title bar
    engine::Ref<engine::GameObject> m_ConfirmTitle;           // the question title
    engine::Ref<engine::GameObject> m_GetTitle;               // the reward title
    engine::Ref<engine::UIText> m_CustomTitle;                // the custom title
    engine::Ref<engine::ScrollRect> m_ScrollRect;             // holds the reward icons
    engine::Ref<UIInvItemSlot> m_InvItemTemplate;             // one reward icon
    std::vector<engine::Ref<engine::Image>> m_ButtonList;     // 0, 1: the pair; 2: the single centred button
    std::vector<engine::Ref<engine::Sprite>> m_ButtonImg;     // looks of Ok, Cancel, Buy and Custom
    engine::Ref<engine::UIText> m_BtnText;                    // caption of the Custom button
    engine::Ref<engine::Button> m_CustomCloseBtn;             // extra close button, shown only with Custom
    std::array<Action, 3> m_HandlerList;                      // handler of each entry of m_ButtonList
    std::vector<engine::Ref<UIInvItemSlot>> m_InvItemSlotList;  // icons made so far; reused, only added to
    int32_t m_DefaultTipsFontSize = 0;                        // the message's template font size
    bool m_HasResources = false;                              // the shown record lists a resource

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    // A press of entry i of m_ButtonList.
    void OnButton(int32_t index);

    void OnCreated() override;

private:
    void SetButton(size_t entry, ButtonType type, const Action& handler);
    engine::Routine RewardFlyTo();
};

void Reflect(engine::EnumBuilder<ConfirmPanel::ButtonType>& e);
void Reflect(engine::EnumBuilder<ConfirmPanel::TitleType>& e);
