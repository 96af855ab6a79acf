#pragma once
// PopupRmbRewardEventPanel — the top-up reward event ("RmbRewardEventPanel"): one row (UIRmbRewardSlot) per
// required total, each paying its rewards once when the profile's recorded top-up total has reached it.
// It shows while the server data holds the event and a reward (IsRunningActivity: the dates are shown, never
// checked). alreadyPoped records for the run that it was shown, so the main menu opens it by itself once.
//
// Totals: the profile records hundredths of a currency unit; a tier's requirement is compared with the total
// divided by 100, rounded down (9,999 counts 99).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"

class ResourceData;
class UIRmbRewardSlot;

class PopupRmbRewardEventPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupRmbRewardEventPanel)
public:
    // One tier: its requirement and its rewards in list order.
    struct EventGiftSlotData {
        int32_t ReqAccRMB = 0;
        std::vector<std::shared_ptr<ResourceData>> GiftList;
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void Hide() override;
    // True while the server data holds the event record and at least one reward.
    static bool IsRunningActivity();
    // True while the event runs and a reached tier is not claimed yet.
    static bool CanGetReward();
    // The server's rewards grouped by requirement, groups in the order of their first reward.
    static std::vector<EventGiftSlotData> Tiers();
    // The profile's total in whole units (0 without a profile).
    static int32_t TotalUnits();
    // Whether the tier of `req` was claimed.
    static bool IsClaimed(int32_t req);

    static engine::Static<bool> alreadyPoped;  // the popup was shown in this run

    engine::Ref<engine::UIText> m_EventTime;          // Extra 81 with the start and end dates
    engine::Ref<engine::Transform> m_RewardParent;    // parent of the rows
    engine::Ref<UIRmbRewardSlot> m_RewardSlotTemplate;  // the row template (inactive)
};
