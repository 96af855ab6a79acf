#pragma once
// UIWorldBossRewardPopup — the world boss's reward popup: the top-hit and
// accumulated tabs with their dots and captions, the current points and one
// row per tier of the shown table.
//
// Rules it keeps:
//   - It opens on the accumulated tab; the other tab's button is the
//     interactable one.
//   - Rows are kept and reused for either tab; rows left over from a longer
//     table stay hidden.
//   - Rows show not taken before taken, then reached before unreached,
//     then by ascending threshold, placed by their index among their
//     siblings.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "profile/offline/OfflineResourceLoader.h"

class UIWorldBossRewardSlot;

class UIWorldBossRewardPopup : public engine::Component {
    BD_REFLECT_OBJECT(UIWorldBossRewardPopup)
public:
    // --- authored -------------------------------------------------------------
    engine::Ref<engine::Button> m_TopHitTab;
    engine::Ref<engine::Button> m_AccHitTab;
    engine::Ref<engine::GameObject> m_TopHitRedPoint;
    engine::Ref<engine::GameObject> m_AccHitRedPoint;
    engine::Ref<engine::UIText> m_TopHitTabText;
    engine::Ref<engine::UIText> m_AccHitTabText;
    engine::Ref<engine::ScrollRect> m_ScrollRect;              // the list
    engine::Ref<engine::UIText> m_CurText;                     // the current points
    engine::Ref<UIWorldBossRewardSlot> m_SlotTemplate;         // the row copied for each tier

    // --- state ------------------------------------------------------------------
    std::vector<engine::Ref<UIWorldBossRewardSlot>> m_SlotList;  // the row copies, reused
    bool m_IsTopHit = false;                                     // the top-hit tab is shown

    // The scene's reward button and close button: the popup's object shown
    // or hidden (the first show starts it on the accumulated tab).
    void Show();
    void Hide();
    void SwicthToTopHit();
    void SwicthToAccHit();
    void UpdatePopup(bool isTopHit);
    void SetupList(const WorldBossRewardMap& resList);
    // Negative when x shows before y.
    int32_t sortDisplayInfo(const UIWorldBossRewardSlot& x, const UIWorldBossRewardSlot& y) const;
    void updateCallBack();

protected:
    void OnStarted() override;

private:
    void Report() const;
};
