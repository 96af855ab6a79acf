#pragma once
// UITokenEventPanelBase — what the menus, the battle and the reward icons
// ask of the token event screen: whether the event runs now. The screen
// itself (shop/rewards) derives from it.

class UITokenEventPanelBase {
public:
    // Whether the token event runs now (TokenEventDataAgent::IsEventRunning).
    static bool IsRunningActivity();
};
