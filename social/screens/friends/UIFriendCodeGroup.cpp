/*
 * Shows the profile's friend code in a label and copies it through the Java clipboard plug-in. The
 * label is redrawn when the group starts and at each later enable, while a copy reads the code
 * from the profile again and does not use the label's text.
 */
#include "social/screens/friends/UIFriendCodeGroup.h"

#include <optional>
#include <string>

#include "backend/platform/ClipboardManager.h"
#include "engine/android/AndroidJava.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"

BD_REGISTER_TYPE(UIFriendCodeGroup)

void UIFriendCodeGroup::Reflect(engine::TypeBuilder<UIFriendCodeGroup>& type) {
    type.Base<engine::Component>()
        .Field("m_FriendCodeText", &UIFriendCodeGroup::m_FriendCodeText)
        .Field("m_CopyBtn", &UIFriendCodeGroup::m_CopyBtn)
        .Method("RefreshDisplay", &UIFriendCodeGroup::RefreshDisplay)
        .Method("CopyFriendCode", &UIFriendCodeGroup::CopyFriendCode);
}

void UIFriendCodeGroup::OnStarted() {
    bInited = true;
    RefreshDisplay();
}

void UIFriendCodeGroup::OnEnabled() {
    // The first enable comes before OnStarted, which does the first draw itself; from then on each
    // enable redraws.
    if (bInited) RefreshDisplay();
}

void UIFriendCodeGroup::RefreshDisplay() {
    const Inventory* inv = Inventory::mainInstance();
    // An offline profile, or none at all, shows kNoCode, while an online account whose code is not
    // set yet shows an empty text.
    if (engine::UIText* text = m_FriendCodeText.Get())
        text->SetText(!inv || inv->isOnlyOfflineAccount() ? std::string(kNoCode) : inv->playerFriendCode.value_or(""));
    if (engine::Button* copy = m_CopyBtn.Get()) copy->gameObject()->SetActive(false);
}

void UIFriendCodeGroup::CopyFriendCode() {
    const Inventory* inv = Inventory::mainInstance();
    const std::optional<engine::JavaObjectRef> activity = engine::AndroidBridge::Activity();
    if (!inv || !activity) return;
    const engine::AndroidJavaObject plugin = engine::AndroidJavaObject::New(ClipboardManager::PluginClassName);
    // The task runs on another thread, so it captures copies of the plug-in, the activity and the
    // code, and touches neither this group nor the profile.
    engine::AndroidBridge::RunOnUiThread([plugin, activity = *activity, code = inv->playerFriendCode.value_or("")] {
        engine::JavaBool(plugin.Call("copyTextToClipboard", {activity, engine::JavaSecret{code}}),
                         ClipboardManager::PluginClassName, "copyTextToClipboard");
    });
}
