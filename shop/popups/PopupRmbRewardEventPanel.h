#pragma once
// PopupRmbRewardEventPanel — the top-up reward event ("RmbRewardEventPanel"), shown without a record only while
// the event runs (IsRunningActivity).
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "shop/popups/EggPoolData.h"
#include "ui/base/PopupBase.h"

class PopupRmbRewardEventPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupRmbRewardEventPanel)
public:
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // False until the server data of the event arrives; the connection
    // manager holds none of it yet, so the popup refuses.
    static bool IsRunningActivity();
    // The popup was shown in this run; the main menu raises it at most once
    // a run.
    static engine::Static<bool> alreadyPoped;
};
