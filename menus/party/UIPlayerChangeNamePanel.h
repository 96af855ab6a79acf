#pragma once
// UIPlayerChangeNamePanel — the rename screen: the player types a name or
// draws a random one from the two name tables, and confirms.
//
// A name is accepted when it is not empty, has no whitespace, is at most
// 10 width units wide and holds no banned word (NameRules). A refused name
// hides and shows the warning again, so that its appearance restarts.
// With a server account a rename costs NAME_CHANGE_CRYSTAL_COST gold coins
// and closes the screen; without one the name is stored at once for free
// and, when the device reaches a network, a server account is registered
// under it (FriendManager::RegisterAccount): success calls m_PendingAction
// with NET_SUCCESS and closes the screen, any other outcome shows the
// warning and keeps the screen and the stored name. Offline the screen
// stays open with the name stored. m_PendingAction lives only while the
// screen is open: disabling clears it.

#include <string>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"
#include "social/friends/FriendNetCode.h"

class UIPlayerChangeNamePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIPlayerChangeNamePanel)
public:
    static constexpr int NAME_CHANGE_CRYSTAL_COST = 20;

    engine::Ref<engine::InputField> m_NameInput;               // the name being edited
    engine::Ref<engine::GameObject> m_InvalidNameWarning;      // shown when a name is refused
    engine::Ref<engine::UIText> m_CrystalCostText;             // cost note
    engine::Event<FriendNetCode> m_PendingAction;              // after a successful registration

    // The random-name button: a random first part and second part joined,
    // not cleaned. With an empty or missing table nothing changes and one
    // error is logged.
    void RandomName();
    // The input's end of editing: the input becomes the cleaned text.
    void OnNameEnterFinish(std::string text);
    void ConfirmChangeName();
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void RestartWarning();
    void OnRegistered(FriendNetCode code);
};
