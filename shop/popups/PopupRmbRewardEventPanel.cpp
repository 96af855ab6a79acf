#include "shop/popups/PopupRmbRewardEventPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PopupRmbRewardEventPanel)

void PopupRmbRewardEventPanel::Reflect(engine::TypeBuilder<PopupRmbRewardEventPanel>& type) { type.Base<PopupBase>(); }

engine::Static<bool> PopupRmbRewardEventPanel::alreadyPoped{false};

bool PopupRmbRewardEventPanel::IsRunningActivity() { return false; }

bool PopupRmbRewardEventPanel::CanGetReward() { return false; }

bool PopupRmbRewardEventPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return !IsDisplay() && IsRunningActivity();
}

void PopupRmbRewardEventPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    *alreadyPoped = true;
    gameObject()->SetActive(true);
}
