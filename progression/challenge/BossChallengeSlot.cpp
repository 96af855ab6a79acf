/*
 * Fills one boss challenge entry from its stage and gates its button on the player's king level.
 * The owner sets the stage, Difficult, Lock and Win first and then calls DataChanged, which copies
 * them into the widgets; nothing refreshes by itself. A press that passes the gate hands the slot
 * itself to m_OnPressEvent, and the subscriber decides what follows.
 */
#include "progression/challenge/BossChallengeSlot.h"

#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(BossChallengeSlot)

void BossChallengeSlot::Reflect(engine::TypeBuilder<BossChallengeSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_DisplayName", &BossChallengeSlot::m_DisplayName)
        .Field("m_Recommend", &BossChallengeSlot::m_Recommend)
        .Field("m_Lock", &BossChallengeSlot::m_Lock)
        .Field("m_Win", &BossChallengeSlot::m_Win)
        .Field("m_CharCG", &BossChallengeSlot::m_CharCG)
        .Method("OnPress", &BossChallengeSlot::OnPress);
}

// With Difficult 2 a normal stage gives 15 + 20 = 35 and a timed one 30 + 20 = 50. A missing stage
// counts as normal.
int32_t BossChallengeSlot::RecommendLevel() const {
    const StageInfo* stage = m_StageInfo.Get();
    const bool timed = stage && stage->stageType == StageType::TimedBossChallenge;
    return (timed ? 30 : 15) + 10 * Difficult;
}

// Without a stage it returns before touching a widget, so texts and marks keep their earlier
// state.
void BossChallengeSlot::DataChanged() {
    const StageInfo* stage = m_StageInfo.Get();
    if (!stage) return;
    if (const CharInfo* boss = stage->bossModelInfo.Get()) {
        if (engine::UIText* t = m_DisplayName.Get()) t->SetText(boss->DisplayName());
        if (engine::RawImage* art = m_CharCG.Get()) {
            art->SetTexture(boss->cardGraphic());
            if (boss->cardGraphicRef) art->SetUVRect(boss->cardGraphicRef->uvRect);
        }
    }
    if (engine::UIText* t = m_Recommend.Get())
        t->SetText(CompositeFormat::Format("{0}{1}", TextResLang::get(TextResGroupEnum::Extra, RECOMMEND_LEVEL_TEXT),
                                           RecommendLevel()) +
                   "\n" +
                   CompositeFormat::Format("{0}{1}", TextResLang::get(TextResGroupEnum::Extra, RECOMMEND_WEAPON_TEXT),
                                           TextResLang::get(TextResGroupEnum::WeaponType,
                                                            static_cast<int32_t>(stage->recommendElement))));
    if (engine::GameObject* g = m_Lock.Get()) g->SetActive(Lock);
    if (engine::GameObject* g = m_Win.Get()) g->SetActive(Win);
}

// A king level equal to the limit passes. Lock is not looked at here, so pressing a locked slot
// still raises the event.
void BossChallengeSlot::OnPress() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (inv->kingLevel < GameConfig::BOSS_CHALLENGE_LV_LIMIT) {
        if (PopupPanel* popups = PopupPanel::Instance())
            popups->PopupKingLevelBuy(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, KING_LEVEL_TEXT),
                                                              GameConfig::BOSS_CHALLENGE_LV_LIMIT),
                                      {});
        return;
    }
    m_OnPressEvent.Invoke(this);
}
