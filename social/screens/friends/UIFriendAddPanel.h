#pragma once
// UIFriendAddPanel — the add-friend window in two steps: search (a code
// input and a search button) and result (the player found, with a send
// button). Each opening starts at the search step with an empty code.
//
// The code goes to the server as typed (the manager escapes it into the
// query); an empty code or the player's own code shows Popup 51 without a
// request, as does a search that finds nobody. Sending: NET_SUCCESS resets
// and closes the window with Popup 52, NET_ALREADY_FRIEND shows Popup 53,
// anything else Popup 59, both keeping the result step. A send press with
// no player found does nothing. Typed text is never logged.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"
#include "social/friends/FriendNetCode.h"
#include "social/friends/FriendRequestAttrib.h"
#include "ui/widgets/UIFaceIcon.h"

class UIFriendAddPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendAddPanel)
public:
    static constexpr int32_t kNotFoundText = 51;        // Popup: no player with that code
    static constexpr int32_t kSentText = 52;            // Popup: the request was sent
    static constexpr int32_t kAlreadyFriendText = 53;   // Popup: already a friend
    static constexpr int32_t kSendFailedText = 59;      // Popup: the request could not be sent

    engine::Ref<engine::GameObject> m_SearchPanel;      // the search step
    engine::Ref<engine::InputField> m_FriendCodeInput;  // the typed code
    engine::Ref<engine::GameObject> m_ResultPanel;      // the result step
    engine::Ref<engine::UIText> m_FriendName;
    engine::Ref<UIFaceIcon> m_FriendFace;
    std::shared_ptr<FriendRequestAttrib> m_PendingAttrib;  // the player found, or null

    void ResetPanels();
    void SeachFriend();
    void DisplayResult(std::shared_ptr<FriendRequestAttrib> result);
    void SendFriendRequest();

protected:
    void OnEnabled() override;

private:
    void OnSent(FriendNetCode code);
};
