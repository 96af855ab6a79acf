/*
 * Decides once, when the unit's model is ready, whether a guest's name tag is shown and what it
 * says. OnStarted launches ShowTag, which waits for the model, hides the tag and turns it on again
 * only in the ladder or friend challenge case. After that only the facing towards the camera is
 * updated.
 */
#include "campaign/hud/BattleGuestBillboard.h"

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/BattleBaseBillboard.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(BattleGuestBillboard)

void BattleGuestBillboard::Reflect(engine::TypeBuilder<BattleGuestBillboard>& type) {
    type.Base<engine::Component>()
        .Field("m_TargetUnit", &BattleGuestBillboard::m_TargetUnit)
        .Field("m_UnitName", &BattleGuestBillboard::m_UnitName);
}

void BattleGuestBillboard::OnStarted() { StartRoutine(ShowTag()); }

engine::Routine BattleGuestBillboard::ShowTag() {
    if (!m_TargetUnit) co_return;
    // The unit is checked again after each yield, since it may disappear while its model loads.
    while (!m_TargetUnit.Get()->PrepareModelDone()) {
        co_yield nullptr;
        if (!m_TargetUnit) co_return;
    }
    // Hidden by default, so each path below that finds no match can simply end.
    gameObject()->SetActive(false);
    Unit* unit = m_TargetUnit.Get();
    UnitAttribCPN* stats = unit->stats();
    const StageType stage = BattleBaseBillboard::BattleStageType();
    if (stage == StageType::LadderFight && unit->SideId() > 1) {
        if (engine::UIText* name = m_UnitName.Get()) {
            // Without character info the authored text stays, but the tag still turns red and is
            // shown.
            CharInfo* info = stats ? stats->getCharInfo() : nullptr;
            if (info) name->SetText(info->DisplayName());
            name->SetColor(engine::Color(1, 0, 0, 1));
        }
        gameObject()->SetActive(true);
    }
    if (stage == StageType::FriendChallenge) {
        // Stats of another kind give a null record; the tag is then placed but stays hidden.
        auto* own = dynamic_cast<CharAttribCPN*>(stats);
        const std::shared_ptr<CharAttrib> record = own ? own->charAttrib : nullptr;
        CharInfo* info = record ? record->charInfo.Get() : nullptr;
        // Sits 2 units above the body's height: a height of 1.8 puts it at 3.8, and missing info
        // puts it at 2.
        transform()->SetLocalPosition(engine::Vector3(0, (info ? info->bodyHeight : 0) + 2, 0));
        Inventory* inv = Inventory::mainInstance();
        if (!inv || !record) co_return;
        for (const std::shared_ptr<FriendAttrib>& f : inv->battleFriendChallengeCharArray) {
            // Compares the records by identity, not by content: the unit must hold the very record
            // that the friend's leader has. The first match ends the search.
            if (!f || f->m_LeaderAttrib() != record) continue;
            if (engine::UIText* name = m_UnitName.Get()) name->SetText(f->m_PlayerName);
            gameObject()->SetActive(true);
            break;
        }
    }
}

void BattleGuestBillboard::OnLateFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    BattleBaseBillboard::FaceMainCamera(*transform());
}
