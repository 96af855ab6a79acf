#pragma once
// UIExtraMenuPanel — the events sub-menu: entry buttons of the lucky draw,
// the wishing pool, the token event, the promoted-character activity, the
// boss challenge and the top-up reward popup, each with its red dot and
// its gate.
//
// Each time it is shown it recomputes the dots: a feature's dot shows when
// its day marker (Inventory::intFlagArray 3, 4, 10, 5, 12) is 2 or more
// and the feature runs; the top-up dot when a reward can be claimed. The
// top-up button shows only while that event runs.
//
// Gates, in order: no network gives Popup 38; a feature that does not run
// gives Popup 36 (the boss challenge asks for the server data instead of
// its activity); otherwise the day marker is cleared and the screen opens
// (the promoted character's with a clean back stack). The wishing pool
// opens only once the player passes the first normal stage, in chapter
// order, that drops the wishing item; before that Popup 46 names that
// stage. With no such stage it logs an error and stays closed. The
// messages are one-button confirmations of the scene's popup hub.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/popups/UIFadePanel.h"

class StageInfo;
class UIMiddlePanel;

class UIExtraMenuPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIExtraMenuPanel)
public:
    engine::Ref<UIMiddlePanel> m_MiddlePanel;               // the screen switcher
    engine::Ref<engine::GameObject> m_LuckyDrawHints;       // lucky draw dot
    engine::Ref<engine::GameObject> m_WishingPoolHints;     // wishing pool dot
    engine::Ref<engine::GameObject> m_TokenHints;           // token event dot
    engine::Ref<engine::GameObject> m_PromoteCharRedAlert;  // promoted-character dot
    engine::Ref<engine::GameObject> m_BossChallengeHints;   // boss challenge dot
    engine::Ref<engine::GameObject> m_RmbRewardHints;       // top-up reward dot
    engine::Ref<engine::GameObject> m_RmbRewardButton;      // the top-up reward button

    void OnEnabled() override;

    void OnBtnRmbReward();
    void OnBtnLuckyDraw(UIFadePanel* panel);
    void OnBtnWishingPool(UIFadePanel* panel);
    void OnBtnTokenEvent(UIFadePanel* panel);
    void OnBtnPromoteChar(UIFadePanel* panel);
    void OnBtnBossChanllenge(UIFadePanel* panel);

    // The first normal stage of the stage table, in chapter order, whose
    // random rewards hold the item; null when none does.
    static StageInfo* WishingStage(int32_t itemId);
};
