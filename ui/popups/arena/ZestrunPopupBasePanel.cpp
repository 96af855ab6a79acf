/*
 * Gives the arena one place to raise popups: an operation builds a record or takes the caller's,
 * looks the popup up by name and hands the record over. OnCreated has to run first, since it
 * registers the hub and fills the list and the name map that the lookups read. The plain
 * confirmations meet in ShowConfirm, while ConfirmCustom and ShowQrCodePanel also check the
 * popup's class because they return it. When a lookup finds nothing, an operation returns null or
 * does nothing.
 */
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

#include "arena/ui/NamePanel.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "ui/popups/PopupRegistry.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "ui/popups/arena/ZestrunPopupBlockInputPanel.h"
#include "ui/popups/arena/ZestrunPopupQrCodePanel.h"

BD_REGISTER_TYPE(Zestrun::PopupBasePanel)
BD_REGISTER_TYPE(Zestrun::PopupPanel)

namespace Zestrun {

engine::Static<engine::Ref<PopupBasePanel>> PopupBasePanel::s_CurInstance;

void PopupBasePanel::Reflect(engine::TypeBuilder<PopupBasePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_PopupPanelList", &PopupBasePanel::m_PopupPanelList)
        .Field("m_AudioSource", &PopupBasePanel::m_AudioSource)
        .Field("m_DisplaySound", &PopupBasePanel::m_DisplaySound)
        .Method("HideBlockInput", &PopupBasePanel::HideBlockInput)
        .Method("PopupNotImplemented", &PopupBasePanel::PopupNotImplemented)
        .Method("PlayDisplaySound", &PopupBasePanel::PlayDisplaySound);
}

void PopupPanel::Reflect(engine::TypeBuilder<PopupPanel>& type) { type.Base<PopupBasePanel>(); }

namespace {

using Info = ConfirmPanel::ConfirmPopupInfo;

// A text missing from the table becomes an empty string. As a caption that hides the button:
// without Text 19, ConfirmOkCancel with no red caption given shows no red button.
std::string Text(TextResGroupEnum group, int32_t index) { return TextResLang::get(group, index).value_or(""); }

// The caption or title given, or the default text when it is empty.
std::string OrDefault(const std::string& given, int32_t textIndex) {
    // Empty means "use the default" here, whereas in a ConfirmPopupInfo it means "hide". A record
    // passed to ConfirmCustom keeps the second meaning.
    return given.empty() ? Text(TextResGroupEnum::Text, textIndex) : given;
}

constexpr int32_t kOkText = 18;      // default caption of the green button
constexpr int32_t kCancelText = 19;  // default caption of the red button
constexpr int32_t kTitleText = 17;   // default title

}  // namespace

PopupBasePanel* PopupBasePanel::Instance() { return s_CurInstance->Get(); }

// dynamic_cast accepts a null pointer, so an absent hub needs no test of its own.
PopupPanel* PopupPanel::Instance() { return dynamic_cast<PopupPanel*>(PopupBasePanel::Instance()); }

// --- creation -------------------------------------------------------------

void PopupBasePanel::OnCreated() {
    // Only a different hub counts as a conflict. Returning before CopyTemplates keeps the surplus
    // hub from making popups of its own or replacing the registered one.
    if (*s_CurInstance && s_CurInstance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // Registered before the copying, so code that runs while the templates are copied can already
    // reach this hub through Instance.
    s_CurInstance = engine::Ref<PopupBasePanel>(this);
    popup_registry::CopyTemplates("PopupBasePanel", *this, m_PopupPanelList, m_PopupDict);
}

void PopupBasePanel::OnDestroyed() {
    // Without this test, the end of a surplus hub would unregister the first one.
    if (s_CurInstance->Get() == this) s_CurInstance = engine::Ref<PopupBasePanel>();
}

// --- lookups ----------------------------------------------------------------

PopupBase* PopupBasePanel::Find(const char* name) {
    return popup_registry::Find("PopupBasePanel", *this, m_PopupDict, m_WarnedNames, name);
}

// These strings must equal the names of the template objects. Renaming a template shows up only at
// run time, as a warning and a null result.
PopupBase* PopupBasePanel::GetConfirmPanel() { return Find("ConfirmPanel"); }
PopupBase* PopupBasePanel::GetBlockInputPanel() { return Find("BlockInputPanel"); }
PopupBase* PopupBasePanel::GetQrCodePanel() { return Find("QrCodePanel"); }
PopupBase* PopupBasePanel::GetNamePanel() { return Find("NamePanel"); }

bool PopupBasePanel::IsAnyPopupDispay() {
    // Walks the list and not the name map, so a copy left out of the map for its duplicate name
    // still counts.
    for (const engine::Ref<PopupBase>& ref : m_PopupPanelList)
        if (PopupBase* popup = ref.Get(); popup && popup->IsDisplay()) return true;
    return false;
}

void PopupBasePanel::PlayDisplaySound() {
    engine::AudioSource* source = m_AudioSource.Get();
    engine::AudioClip* clip = m_DisplaySound.Get();
    if (source && clip) source->PlayOneShot(clip);
}

// --- confirmations ----------------------------------------------------------

PopupBase* PopupBasePanel::ShowConfirm(const std::shared_ptr<PopupInfo>& info) {
    // The popup is returned even if it refused the record, so a non-null result says that the
    // popup exists, not that it shows this record.
    PopupBase* popup = GetConfirmPanel();
    if (popup) popup->Display(info);
    return popup;
}

PopupBase* PopupBasePanel::Confirm(const std::string& tips, Action okHandler, const std::string& title,
                                   const std::string& greenBtnText, engine::TextAnchor alignment) {
    // Blue, red and yellow captions stay empty, which hides those buttons. Confirm("Saved") thus
    // gives the message "Saved", a green button with Text 18 and the title from Text 17.
    auto info = std::make_shared<Info>();
    info->DescText = tips;
    info->GreenBtnText = OrDefault(greenBtnText, kOkText);
    info->GreenBtnAction = okHandler;
    info->TitleText = OrDefault(title, kTitleText);
    info->textAlignment = alignment;
    return ShowConfirm(info);
}

PopupBase* PopupBasePanel::ConfirmOkCancel(const std::string& tips, Action okHandler, Action cancelHandler,
                                           const std::string& title, const std::string& greenBtnText,
                                           const std::string& redBtnText) {
    auto info = std::make_shared<Info>();
    info->DescText = tips;
    info->GreenBtnText = OrDefault(greenBtnText, kOkText);
    info->GreenBtnAction = okHandler;
    info->RedBtnText = OrDefault(redBtnText, kCancelText);
    // May be empty: the caption alone decides whether red is shown, and pressing it then just
    // hides the popup.
    info->RedBtnAction = cancelHandler;
    info->TitleText = OrDefault(title, kTitleText);
    return ShowConfirm(info);
}

PopupBase* PopupBasePanel::ConfirmOnlyOKBtn(const std::string& tips, Action okHandler, const std::string& title,
                                            const std::string& greenBtnText) {
    return Confirm(tips, okHandler, title, greenBtnText, engine::TextAnchor::MiddleCenter);
}

PopupBase* PopupBasePanel::ConfirmOKAndClose(const std::string& tips, Action okHandler, const std::string& title,
                                             const std::string& greenBtnText) {
    auto info = std::make_shared<Info>();
    info->DescText = tips;
    info->GreenBtnText = OrDefault(greenBtnText, kOkText);
    info->GreenBtnAction = okHandler;
    info->TitleText = OrDefault(title, kTitleText);
    // Only makes the close button visible; okHandler stays tied to the green button.
    info->ShowCloseBtn = true;
    return ShowConfirm(info);
}

ConfirmPanel* PopupBasePanel::ConfirmCustom(std::shared_ptr<ConfirmPanel::ConfirmPopupInfo> info) {
    PopupBase* popup = GetConfirmPanel();
    if (!popup) return nullptr;
    auto* confirm = dynamic_cast<ConfirmPanel*>(popup);
    if (!confirm) {
        engine::Log::Error("PopupBasePanel: ConfirmCustom needs a ConfirmPanel under \"ConfirmPanel\" in " +
                           DescribeForLog());
        return nullptr;
    }
    // The record is shared, not copied, so a caller that keeps its own pointer still refers to the
    // same object.
    confirm->Display(std::move(info));
    return confirm;
}

void PopupBasePanel::ConfirmExit(Action exitAction) {
    // The replacement has to happen before the record is built, since an empty green action would
    // only hide the popup. Cancel is given an empty action for exactly that effect.
    const Action ok = exitAction ? exitAction : Action([] { engine::Application::Quit(); });
    ConfirmOkCancel(Text(TextResGroupEnum::Popup, 2), ok, Action());
}

void PopupBasePanel::PopupNotImplemented() { Confirm(Text(TextResGroupEnum::Popup, 1)); }

// --- other popups -----------------------------------------------------------

void PopupBasePanel::PopupBlockInput(bool darken, bool showWaitPanel, const std::string& displayText) {
    if (PopupBase* popup = GetBlockInputPanel()) {
        // All three fields are written on each call, so nothing carries over from an earlier
        // request. With a PopupBlockInputPanel, darken true and then false takes the alpha from
        // 160 back to 0.
        auto info = std::make_shared<PopupBlockInputPanel::BlockInputPopupInfo>();
        info->m_ShowWait = showWaitPanel;
        info->m_Darken = darken;
        info->m_Text = displayText;
        popup->Display(info);
    }
}

void PopupBasePanel::HideBlockInput() {
    // Requests are not counted here: one call asks the blocker to hide, however many
    // PopupBlockInput calls came before.
    if (PopupBase* popup = GetBlockInputPanel()) popup->Hide();
}

PopupQrCodePanel* PopupBasePanel::ShowQrCodePanel(TextAction okCallback, Action cancelBack) {
    PopupBase* popup = GetQrCodePanel();
    if (!popup) return nullptr;
    auto* scanner = dynamic_cast<PopupQrCodePanel*>(popup);
    if (!scanner) {
        engine::Log::Error("PopupBasePanel: ShowQrCodePanel needs a PopupQrCodePanel under \"QrCodePanel\" in " +
                           DescribeForLog());
        return nullptr;
    }
    auto info = std::make_shared<PopupQrCodePanel::QrCodePopupInfo>();
    info->m_OkCallback = okCallback;
    info->m_CancelCallback = cancelBack;
    // Without a back camera Display returns early, yet the scanner is still returned, so a
    // non-null result does not mean that a scan has begun.
    scanner->Display(info);
    return scanner;
}

PopupBase* PopupBasePanel::ShowChangeNamePopup(const std::string& tips, TextAction okCallback) {
    PopupBase* popup = GetNamePanel();
    // No class check is needed, as the record goes through the base class's Display and the result
    // is only a PopupBase.
    if (popup) {
        auto info = std::make_shared<NamePanel::NamePanelPopupInfo>();
        info->tips = tips;
        info->okCallback = okCallback;
        popup->Display(info);
    }
    return popup;
}

}  // namespace Zestrun
