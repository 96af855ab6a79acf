#pragma once
// UIWorldBossPanel — the main menu's world boss lobby ("WorldBossPanel"):
// the boss's name, element and model, the energy and refills, the two bonus
// lists, the reward red point and the start button, which starts the fight
// or offers the refill.
//
// Rules it keeps:
//   - Three states: energy left (start), no energy but a refill left (the
//     refill for WORLD_BOSS_RESET_COST gold coins), neither (only the end
//     text). A start with energy spends one even when stage 1001 is missing
//     or of another type (nothing starts then); a refill with too few gold
//     coins does nothing; the start action without energy and refill shows
//     the no-refill confirmation (Popup 40) even when the button is hidden.
//   - The bonus figures 30 and 15 are texts only; ids without a definition
//     are not shown; the icons are kept and reused.
//   - The boss model is built once per lobby object, by a resumable
//     routine. A deactivation stops that routine: the load it ran is ended
//     on OnDisabled (its reference given back), and the next activation
//     starts the routine again while no model was built. A boss whose
//     assets fail to load leaves the lobby without model (one error line).
//   - Missing optional references skip their step with one error naming
//     the path.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "ui/popups/TransitionController.h"

class CharAttrib;
class StageInfo;
class UICharElementType;
class UIInvItemSlot;
class Unit;

class UIWorldBossPanel : public TransitionController {
    BD_REFLECT_OBJECT(UIWorldBossPanel)
public:
    using SelectedTargetChangedEvent = engine::BoundEvent<int32_t>;

    static constexpr int32_t WORLD_BOSS_STAGE_ID = 1001;
    static constexpr int32_t BEST_BONUS = 30;  // the best list's bonus figure (text only)
    static constexpr int32_t SEC_BONUS = 15;   // the second list's bonus figure (text only)
    static constexpr float MODEL_BASE_HEIGHT = 2.4f;  // the stand's top, above the model's feet

    // --- authored -------------------------------------------------------------
    engine::Ref<engine::UIText> m_ResetCountText;
    engine::Ref<engine::UIText> m_PlayCountText;
    engine::Ref<engine::UIText> m_StartBtnText;
    engine::Ref<engine::UIText> m_ResetCost;
    engine::Ref<engine::UIText> m_EndText;
    engine::Ref<engine::UIText> m_BossName;
    engine::Ref<engine::UIText> m_BestUnitListTitle;
    engine::Ref<engine::UIText> m_SecUnitListTitle;
    engine::Ref<engine::GameObject> m_StartBtn;
    engine::Ref<engine::GameObject> m_RewardRedPoint;
    engine::Ref<engine::ScrollRect> m_BestUnitScrollRect;
    engine::Ref<engine::ScrollRect> m_SecUnitScrollRect;
    engine::Ref<UIInvItemSlot> m_CharIconTemplate;     // the icon copied into the lists
    engine::Ref<UICharElementType> m_BossType;
    engine::Ref<engine::Transform> m_BossModelBase;    // the model's stand
    engine::Ref<Unit> m_UnitTemplate;                  // a unit with a CharAttribCPN
    SelectedTargetChangedEvent unlockCharEvent;        // an unowned character's icon (bound in the scene)
    SelectedTargetChangedEvent charInfoEvent;          // an owned character's icon (bound in the scene)

    // --- state ------------------------------------------------------------------
    engine::Ref<StageInfo> m_WorldBossStage;
    std::vector<engine::Ref<UIInvItemSlot>> m_BestUnitList;
    std::vector<engine::Ref<UIInvItemSlot>> m_SecUnitList;
    std::shared_ptr<CharAttrib> m_BossCharAttrib;      // the boss whose assets the model uses
    bool m_bossCharAttribLoadRes = false;              // this lobby holds a load reference on them
    engine::Ref<engine::GameObject> m_BossUnitTransform;  // the model copy
    bool m_BossModelShown = false;                     // the routine reached its end with a model

    void SetupPanel();
    bool CheckRewardRedPoint() const;
    void SetupUnitList(const std::vector<int32_t>& charIdList, engine::ScrollRect* scrollRect,
                       std::vector<engine::Ref<UIInvItemSlot>>& itemList);
    void OnStartBtnPress();
    void OnCharIconPress(int32_t id);
    engine::Routine CreateBossModel();
    void OnRewardBtnPress() {}

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    StageInfo* UsableStage() const;
    void RefillEnergy();
    void EndLoad();
    void Report() const;

    bool m_Started = false;
    bool m_Reporting = true;                      // SetupPanel hands its line to a walk's reporter
    bool m_ModelWanted = false;                   // the stage has a boss: a model is to be built
    engine::Routine m_Load;                       // the boss's load run by the routine, until it ends
    std::shared_ptr<CharAttrib> m_LoadRecord;     // whose load that is
};
