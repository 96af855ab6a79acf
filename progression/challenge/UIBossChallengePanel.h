#pragma once
// UIBossChallengePanel — the boss challenge screen ("BossChallengePanel"):
// a ladder of difficulties in the normal mode (one stage drawn per
// difficulty from the authored BossChallenge stages) or the timed mode (the
// server's three stages), three resets a day per mode for 0, 10 and 20
// goldcoin, and the constellation page behind a third tab.
//
// Rules it keeps:
// - A transition parameter decides each showing ("Normal", "Timed",
//   "Contellation"; other texts change nothing) and is kept, so later
//   showings in the same menu scene take the same branch; without one the
//   normal mode is selected.
// - A difficulty's stage is drawn (engine::Random) only while the profile
//   holds none for it; a reset clears the won stages' win counts, then
//   every stored stage, and draws anew.
// - A slot without a stage (no candidate for its difficulty) does nothing
//   when pressed.
// - Removed slots leave m_NormalStageGroup at once (deactivated and
//   unparented before their destruction), so a rebuild in the same frame
//   counts only its own.
//
// After each UpdateDisplay the walk reporter gets (MenuWalkReport)
//   boss: mode=<Normal|Timed> resets=<n>/3 slots=<stage id>:<lock|open>:<won|->,...
// (stage id 0 for a slot without a stage, "-" for no slot).

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UIBossChallengePanelBase.h"
#include "ui/popups/TransitionController.h"

class BossChallengeSlot;
class Inventory;
class StageInfo;
class UIStageReadyPanel;

class UIBossChallengePanel : public TransitionController, public UIBossChallengePanelBase {
    BD_REFLECT_OBJECT(UIBossChallengePanel)
public:
    enum class Mode : int32_t { Normal = 0, Timed = 1 };

    static constexpr int32_t MAX_RESET_COUNT = 3;
    static constexpr std::array<int32_t, 3> RESET_GOLD_COIN_COST = {0, 10, 20};
    static constexpr const char* RESET_REASON = "BossChallengeReset";
    static constexpr int32_t RESET_COUNT_TEXT = 15;        // Extra: before "n/3"
    static constexpr int32_t RESET_FREE_TEXT = 39;         // Popup: the free reset's caption
    static constexpr int32_t RESET_COST_TEXT = 40;         // Popup: "{0}" the next reset's cost
    static constexpr int32_t NO_TIMED_TEXT = 36;           // Popup: no timed event
    static constexpr int32_t NO_NETWORK_TEXT = 38;         // Popup: the constellation page needs the network
    static constexpr int32_t REFUSED_REQUIREMENT_TEXT = 25;  // Popup: the difficulty below is not won
    static constexpr int32_t REFUSED_KING_LEVEL_TEXT = 41;   // Popup: king level too low
    static constexpr int32_t RESETS_USED_TEXT = 43;        // Popup: "{0}" resets a day
    static constexpr int32_t RESET_FREE_CONFIRM_TEXT = 44; // Popup: confirm the free reset
    static constexpr int32_t RESET_BUY_TEXT = 45;          // Popup: "{0}" goldcoin for a reset
    static constexpr int32_t KING_LEVEL_TEXT = 49;         // Popup: "{0}" the boss challenge's level
    static constexpr int32_t CONSTELLATION_LEVEL_TEXT = 84;  // Popup: "{0}" the constellation's level

    engine::Ref<engine::Button> m_BtnNormalMode;
    engine::Ref<engine::Button> m_BtnTimeLimitMode;
    engine::Ref<engine::Button> m_BtnConstellation;
    engine::Ref<engine::UIText> m_ResetCount;       // "resets n/3"
    engine::Ref<engine::UIText> m_ResetButtonText;  // the next reset's price
    engine::Ref<BossChallengeSlot> m_SlotTemplate;  // copied per difficulty
    engine::Ref<engine::Transform> m_NormalStageGroup;  // parent of the slots
    engine::Ref<UIStageReadyPanel> m_StageReadyPanel;
    engine::Ref<engine::GameObject> m_BossCallengeObj;   // the boss challenge page
    engine::Ref<engine::GameObject> m_ConstellationObj;  // the constellation page

    std::map<int32_t, std::vector<engine::Ref<StageInfo>>> m_BossStageDict;  // difficulty -> candidate stages
    int32_t m_MaxDiffcult = 0;                               // difficulties of the mode
    std::vector<engine::Ref<BossChallengeSlot>> m_BossChallengeSlotList;
    bool m_Inited = false;
    Mode m_SelectedMode = Mode::Normal;

    static int32_t GetResetGoldCoinCost(int32_t resetCount);
    bool IsTimedBossChallengeEnabled() const;

    void SwitchToNormalPanel();
    void SwitchToTimeLimitPanel();
    void SwitchToConstellationPanel();
    void OnResetPressed();
    void OnResetConfirmed();
    void OnSlotPressed(BossChallengeSlot* slot);

    void UpdateMode(Mode mode);
    void LoadAllNormalBossStageInfo();
    void LoadTimedBossStageInfo();
    void AddBossChallengeSlot();
    void UpdateDisplay();

    // The selected mode's profile values.
    int32_t ResetCountToday() const;
    void ResetCountToday(int32_t count);
    void SetStageId(int32_t difficult, int32_t stageId);
    StageInfo* GetStageInfo(int32_t difficult) const;
    bool GetStageCleared(int32_t difficult) const;
    int32_t isStageRequirementPass(int32_t difficult) const;
    int32_t DifficultCount() const { return m_MaxDiffcult; }

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void ShowPage(bool constellation);
    void DestroySlots();
    void Report() const;
};

void Reflect(engine::EnumBuilder<UIBossChallengePanel::Mode>& e);
