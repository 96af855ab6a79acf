#pragma once
// Zestrun::ConfirmPanel — the arena's confirmation popup ("ConfirmPanel"):
// a title bar, a message and up to four coloured buttons (green, blue, red,
// yellow), with an optional close button and a press-outside area.
//
// It accepts its own record whenever m_CanReplace holds (always, in the
// states the code reaches), so a second confirmation refills a shown one
// in place. A coloured button hides the popup first and then runs the
// action of the last record that showed that button, so an action may
// raise a new confirmation which then replaces the fading one.

#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "ui/popups/arena/ZestrunPopupAnimPanelBase.h"

namespace Zestrun {

class ConfirmPanel : public PopupAnimPanelBase {
    BD_REFLECT_OBJECT(ConfirmPanel)
public:
    using Action = engine::Delegate<void()>;

    class ConfirmPopupInfo : public PopupInfo {
    public:
        std::string TitleText;        // title; empty hides the title bar
        std::string DescText;         // the message; empty hides it
        std::string GreenBtnText;     // caption of the green button; empty hides it
        Action GreenBtnAction;        // run by the green button
        std::string BlueBtnText;      // the blue button, the same way
        Action BlueBtnAction;
        std::string RedBtnText;       // the red button, the same way
        Action RedBtnAction;
        std::string YellowBtnText;    // the yellow button, the same way
        Action YellowBtnAction;
        bool ShowCloseBtn = false;    // show the close button
        bool ShowEmptyBtn = false;    // a press around the popup closes it
        engine::TextAnchor textAlignment = engine::TextAnchor::MiddleCenter;  // alignment of the message
    };

    engine::Ref<engine::UIText> m_DescText;          // the message
    engine::Ref<engine::GameObject> m_TitleBar;      // the title bar
    engine::Ref<engine::UIText> m_TitleText;         // the title
    engine::Ref<engine::Image> m_BlackMask;          // the dimming behind the popup (may be absent)
    engine::Ref<engine::Button> m_EmptyCloseBtn;     // covers the area around the popup
    engine::Ref<engine::GameObject> m_CloseBtn;      // the close button's object
    engine::Ref<engine::Button> m_GreenBtn;          // the four coloured buttons
    engine::Ref<engine::Button> m_BlueBtn;
    engine::Ref<engine::Button> m_RedBtn;
    engine::Ref<engine::Button> m_YellowBtn;
    engine::Ref<engine::UIText> m_GreenBtnText;      // their captions
    engine::Ref<engine::UIText> m_BlueBtnText;
    engine::Ref<engine::UIText> m_RedBtnText;
    engine::Ref<engine::UIText> m_YellowBtnText;
    Action m_GreenBtnAction;                         // from the last record that showed that button
    Action m_BlueBtnAction;
    Action m_RedBtnAction;
    Action m_YellowBtnAction;

    // m_CanReplace holds and the record is a ConfirmPopupInfo.
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    // Bound in the template: hide, then run the button's stored action.
    void OnGreenBtnPress();
    void OnBlueBtnPress();
    void OnRedBtnPress();
    void OnYellowBtnPress();

private:
    void Press(const Action& stored);
};

}  // namespace Zestrun
