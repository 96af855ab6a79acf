#pragma once
// BossChallengeSlot — one difficulty of the boss challenge: the boss's name
// and card, the recommended level and weapon type, and the lock and win
// marks. A slot without a stage shows nothing. Its button raises
// m_OnPressEvent once the player's king level reaches the challenge's
// limit; below it the king-level popup (Popup 49) shows instead.

#include <cstdint>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"

class StageInfo;

class BossChallengeSlot : public engine::Component {
    BD_REFLECT_OBJECT(BossChallengeSlot)
public:
    static constexpr int32_t RECOMMEND_LEVEL_TEXT = 16;  // Extra: before the recommended level
    static constexpr int32_t RECOMMEND_WEAPON_TEXT = 17; // Extra: before the weapon type
    static constexpr int32_t KING_LEVEL_TEXT = 49;       // Popup: "{0}" the level limit

    engine::Ref<engine::UIText> m_DisplayName;  // the boss's name
    engine::Ref<engine::UIText> m_Recommend;    // level line, weapon-type line
    engine::Ref<engine::GameObject> m_Lock;     // shown while locked
    engine::Ref<engine::GameObject> m_Win;      // shown once won
    engine::Ref<engine::RawImage> m_CharCG;     // the boss's card
    engine::Event<BossChallengeSlot*> m_OnPressEvent;  // raised by a press that passes the level gate

    StageInfo* stageInfo() const { return m_StageInfo.Get(); }
    void stageInfo(StageInfo* stage) { m_StageInfo = stage; }
    bool Lock = false;      // the difficulty below is not won
    bool Win = false;       // this difficulty's stage is won
    int32_t Difficult = 0;  // difficulty index from 0

    // 15 + 10 x Difficult for a normal stage, 30 + 10 x Difficult for a timed one.
    int32_t RecommendLevel() const;
    void DataChanged();
    void OnPress();

private:
    engine::Ref<StageInfo> m_StageInfo;  // the difficulty's stage, or none
};
