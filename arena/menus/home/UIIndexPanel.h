#pragma once
// Zestrun::UIIndexPanel — the arena menu's home panel: the player's name
// with a random-name button, the game mode with its top score, a red dot
// when a locked character can be bought, the start button (a free-for-all
// match through the realtime client) and the buttons to the other panels.
//
// Rules it keeps:
//   - Before its first frame the name field shows the player record's
//     Nickname; each time it is shown the mode's looks, the red dot and the
//     top score are redrawn (UpdateGameMode).
//   - The red dot walks the whole arena character table in table order
//     (hidden records too) for one record that is not unlocked, costs at
//     least 1 and is affordable in its currency (Goldcoin for a gold-coin
//     price, else Cash).
//   - TEAM_MODE_ENABLE is false and nothing sets it: the right arrow never
//     shows, the mode stays 0, and the start button starts free-for-all
//     only (it does nothing in another mode).
//   - The random-name button changes the record's Nickname and the field,
//     never the stored "NickName"; the field's end-of-edit does nothing.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"
#include "arena/ui/UIFadePanel.h"
#include "realtime/messages/RoomMode.h"

#include <string>

namespace Zestrun {

class UIIndexPanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UIIndexPanel)
public:
    static inline bool TEAM_MODE_ENABLE = false;  // team matches from the home panel; nothing sets it

    engine::Ref<engine::GameObject> m_DeathModeBtn;        // free-for-all mode button, shown in mode 0
    engine::Ref<engine::GameObject> m_TeamModeBtn;         // team mode button, shown in mode 1
    engine::Ref<engine::GameObject> m_LeftBtn;             // arrow to the previous mode, shown in mode 1
    engine::Ref<engine::GameObject> m_RightBtn;            // arrow to the next mode (mode 0 and TEAM_MODE_ENABLE)
    engine::Ref<engine::GameObject> m_UnlockCharRedPoint;  // a locked character is affordable
    engine::Ref<engine::InputField> m_InputText;           // the player's name
    engine::Ref<engine::UIText> m_TopScoreText;            // top score of the shown mode
    RoomMode m_GameModeIndex = RoomMode::ROOM_MODE_FREE_FOR_ALL;

    void SetupPanel();
    void UpdateGameMode();
    static bool GetCharRedPoint();
    void OnLeftBtnPress();
    void OnRightBtnPress();
    void OnStartBtnPress();
    void OnRandomNameBtnPress();
    std::string RandomName() const;
    void OnUnitBtnPress();
    void OnFriendBtnPress();
    void OnAddCoinBtnPress();
    void OnOnlinePresentBtnPress();
    void OnNameEndEdit(std::string text) { (void)text; }

protected:
    void OnStarted() override { SetupPanel(); }
    void OnEnabled() override { UpdateGameMode(); }
};

}  // namespace Zestrun
