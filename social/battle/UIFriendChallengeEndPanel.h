#pragma once
// UIFriendChallengeEndPanel — the friend-challenge battle's end panel: what
// the battle paid in kill points, time points and crystals, with the
// winning or the time-up group and the exit group (whose button leaves for
// the event page).
//
// It joins the driver's win event at creation (when there is a driver),
// hides itself at its first frame and leaves the event at destruction. The
// driver raises the event when the last enemy dies and when the battle
// clock reaches 0; the battle counts as won only with time left. Outside a
// friend-challenge stage it does nothing. Kills count a mob 1, a crystal 3
// and a boss 9; the profile pays them (Inventory::gainFriendChallengeStageReward).
// The walk's "challenge: end ..." line follows. Every authored part is
// optional.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class BattleLogicController;

class UIFriendChallengeEndPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendChallengeEndPanel)
public:
    static constexpr int32_t kCrystalKills = 3;
    static constexpr int32_t kBossKills = 9;

    engine::Ref<engine::UIText> m_NormalPointGain;
    engine::Ref<engine::UIText> m_TimePointGain;
    engine::Ref<engine::UIText> m_CrystalGain;
    engine::Ref<engine::GameObject> m_ExitGroup;
    engine::Ref<engine::GameObject> m_WinningGroup;
    engine::Ref<engine::GameObject> m_TimeupGroup;
    engine::Ref<BattleLogicController> m_BattleLogic;  // the driver, found at creation

    void StartEndingAnimation();

    // The kills a battle counts for its points.
    static int32_t Kills(int32_t mobs, int32_t crystals, bool bossKilled);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
};
