#pragma once
// PopupRmbRewardEventPanel — the top-up reward event ("RmbRewardEventPanel"), shown without a record only while
// the event runs (IsRunningActivity). alreadyPoped records for the run that it was shown, so the main menu opens
// it by itself once.
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "ui/base/PopupBase.h"

class PopupRmbRewardEventPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupRmbRewardEventPanel)
public:
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // False until the server data of the event arrives; the connection
    // manager holds none of it yet, so the popup refuses.
    static bool IsRunningActivity();
    // True while the event runs and a reached tier is not claimed yet; the
    // tiers come with the event's server data, so false until it arrives.
    static bool CanGetReward();

    static engine::Static<bool> alreadyPoped;  // the popup was shown in this run
};
