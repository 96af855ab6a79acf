#pragma once
// UIFriendCodeGroup — the player's own friend code, "----" while the
// profile has no server account. Every refresh hides the copy button (what
// shows it again is authored with the screen). The copy puts only the
// friend code on the device clipboard, through the clipboard plug-in on the
// activity's UI thread, without a toast; without an activity it does nothing.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class UIFriendCodeGroup : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendCodeGroup)
public:
    static constexpr const char* kNoCode = "----";  // shown without a server account

    engine::Ref<engine::UIText> m_FriendCodeText;
    engine::Ref<engine::Button> m_CopyBtn;
    bool bInited = false;  // set by the group's first frame

    void RefreshDisplay();
    void CopyFriendCode();

protected:
    void OnStarted() override;
    void OnEnabled() override;
};
