/*
 * Fills one confirmation popup from a record and runs the action behind whichever coloured button
 * is pressed. Display starts the fade in, then writes the texts, the visibility and the stored
 * actions; the four press handlers go through Press, which hides before it calls. The fades and
 * m_CanReplace come from the base class, so refilling a popup that is shown or fading out takes
 * the same path as a first display.
 */
#include "ui/popups/arena/ZestrunConfirmPanel.h"

BD_REGISTER_TYPE(Zestrun::ConfirmPanel)

namespace Zestrun {

void ConfirmPanel::Reflect(engine::TypeBuilder<ConfirmPanel>& type) {
    type.Base<PopupAnimPanelBase>()
        .Field("m_DescText", &ConfirmPanel::m_DescText)
        .Field("m_TitleBar", &ConfirmPanel::m_TitleBar)
        .Field("m_TitleText", &ConfirmPanel::m_TitleText)
        .Field("m_BlackMask", &ConfirmPanel::m_BlackMask)
        .Field("m_EmptyCloseBtn", &ConfirmPanel::m_EmptyCloseBtn)
        .Field("m_CloseBtn", &ConfirmPanel::m_CloseBtn)
        .Field("m_GreenBtn", &ConfirmPanel::m_GreenBtn)
        .Field("m_BlueBtn", &ConfirmPanel::m_BlueBtn)
        .Field("m_RedBtn", &ConfirmPanel::m_RedBtn)
        .Field("m_YellowBtn", &ConfirmPanel::m_YellowBtn)
        .Field("m_GreenBtnText", &ConfirmPanel::m_GreenBtnText)
        .Field("m_BlueBtnText", &ConfirmPanel::m_BlueBtnText)
        .Field("m_RedBtnText", &ConfirmPanel::m_RedBtnText)
        .Field("m_YellowBtnText", &ConfirmPanel::m_YellowBtnText)
        .Method("OnGreenBtnPress", &ConfirmPanel::OnGreenBtnPress)
        .Method("OnBlueBtnPress", &ConfirmPanel::OnBlueBtnPress)
        .Method("OnRedBtnPress", &ConfirmPanel::OnRedBtnPress)
        .Method("OnYellowBtnPress", &ConfirmPanel::OnYellowBtnPress);
}

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// One coloured button: hidden by an empty caption, else shown with it, and
// the stored action becomes the record's (none included).
void SetButton(engine::Button* button, engine::UIText* caption, const std::string& text,
               const ConfirmPanel::Action& action, ConfirmPanel::Action& stored) {
    // Returning before the assignment leaves a hidden button's old action in place. If one record
    // shows red and the next has no red caption, m_RedBtnAction still holds the first record's
    // action.
    if (text.empty()) {
        if (button) button->gameObject()->SetActive(false);
        return;
    }
    if (button) button->gameObject()->SetActive(true);
    if (caption) caption->SetText(text);
    stored = action;
}

}  // namespace

bool ConfirmPanel::CanDisplay(const PopupInfoPtr& info) {
    return m_CanReplace && PopupInfoAs<ConfirmPopupInfo>(info) != nullptr;
}

void ConfirmPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    // Not null here, because CanDisplay has just made the same cast with success.
    const std::shared_ptr<ConfirmPopupInfo> r = PopupInfoAs<ConfirmPopupInfo>(info);
    // Stops a pending hiding watch before the refill, so a popup caught while fading out is not
    // deactivated under its new content.
    FadeInPanel(DEFAULT_FADE_SPEED);

    if (engine::UIText* desc = m_DescText.Get()) {
        desc->SetText(r->DescText);
        desc->gameObject()->SetActive(!r->DescText.empty());
        desc->SetAlignment(r->textAlignment);
    }
    Show(m_CloseBtn.Get(), r->ShowCloseBtn);

    SetButton(m_GreenBtn.Get(), m_GreenBtnText.Get(), r->GreenBtnText, r->GreenBtnAction, m_GreenBtnAction);
    SetButton(m_BlueBtn.Get(), m_BlueBtnText.Get(), r->BlueBtnText, r->BlueBtnAction, m_BlueBtnAction);
    SetButton(m_RedBtn.Get(), m_RedBtnText.Get(), r->RedBtnText, r->RedBtnAction, m_RedBtnAction);
    SetButton(m_YellowBtn.Get(), m_YellowBtnText.Get(), r->YellowBtnText, r->YellowBtnAction, m_YellowBtnAction);

    if (r->TitleText.empty()) {
        Show(m_TitleBar.Get(), false);
    } else {
        Show(m_TitleBar.Get(), true);
        if (engine::UIText* title = m_TitleText.Get()) title->SetText(r->TitleText);
    }

    // Without a dimming image the area around the popup keeps the interactable state it had.
    if (m_BlackMask)
        if (engine::Button* around = m_EmptyCloseBtn.Get()) around->SetInteractable(r->ShowEmptyBtn);
}

void ConfirmPanel::Press(const Action& stored) {
    // A copy: the action may display this popup again and replace the stored one.
    const Action action = stored;
    // Hiding must come first: an action that displays a new confirmation then starts its fade in
    // after this fade out and wins. In the other order the new confirmation would be hidden.
    Hide();
    if (action) action();
}

void ConfirmPanel::OnGreenBtnPress() { Press(m_GreenBtnAction); }
void ConfirmPanel::OnBlueBtnPress() { Press(m_BlueBtnAction); }
void ConfirmPanel::OnRedBtnPress() { Press(m_RedBtnAction); }
void ConfirmPanel::OnYellowBtnPress() { Press(m_YellowBtnAction); }

}  // namespace Zestrun
