#pragma once
// UILadderFightEndingPanel — the ladder fight's win panel. The star of the
// win was booked when the fight was decided, so the panel shows the state
// before it (one star fewer; three at rank 1), lights the stars after the
// win one by one and, at the third star, plays the rank-up that the ladder
// screen applies at its next load.
//
// Rules it keeps:
//   - It changes nothing in the profile.
//   - It subscribes to the driver's end event at creation (when there is a
//     driver) and leaves it at destruction; a loss leaves it untouched.
//   - It shows itself on a win and never hides itself: the scene keeps it
//     out of sight until then.
//   - The animation: 1 s, then each star with 0.3 s after it; without a
//     rank-up the next control shows at once, with one after 1.5 s more, the
//     rank-up clip's start and one frame.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/UIText.h"

class BattleLogicControllerAuto;

class UILadderFightEndingPanel : public engine::Component {
    BD_REFLECT_OBJECT(UILadderFightEndingPanel)
public:
    static constexpr float START_WAIT = 1.0f;     // before the first star
    static constexpr float STAR_WAIT = 0.3f;      // after each star
    static constexpr float RANK_UP_WAIT = 1.5f;   // before the rank-up

    engine::Ref<engine::UIText> m_RankText;                  // "rank {0}" (Extra 46)
    engine::Ref<engine::Animator> m_RankUpAnim;              // disabled until the rank-up
    engine::Ref<engine::GameObject> m_RankUpEffect;          // shown at the rank-up
    std::vector<engine::Ref<engine::GameObject>> m_StageQuestStar;  // the star images in order
    engine::Ref<engine::GameObject> m_NextBtn;               // the way back (bound to the driver's exit)
    engine::Ref<BattleLogicControllerAuto> m_BattleLogicAuto;  // the driver, found at creation

    // The driver's end event; true when the player's side won.
    void StartEndingAnimation(bool isPlayerWin);
    engine::Routine RewardGainAnimation();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Ref<BattleLogicControllerAuto> m_Subscribed;  // the driver whose event this panel joined
};
